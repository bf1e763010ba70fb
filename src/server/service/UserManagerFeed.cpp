/*
 * Keeps administrators' user-manager subscriptions up to date with each user's record, connection
 * and last action. The constructor hooks the context's departure, activity and account-change
 * callbacks, and each of them funnels into Report or ReportRemoved. Listen sends a subscriber the
 * users matching his filter and stores him with the folded names he was sent. Later reports
 * compare each subscriber's filter with that `listed` set to choose between add, update and
 * remove. `m_subscribers` is keyed by connection pointer and `m_lastActions` by folded user name,
 * and subscribers who may no longer watch are dropped during each broadcast.
 */
#include "server/service/UserManagerFeed.h"

#include <spdlog/spdlog.h>

#include <functional>
#include <vector>

#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "server/LogText.h"

namespace orvane::server {
namespace {

// Turns an activity into the feed's last-action text. For example, AnsweredQuestion with progress
// at position 3 gives "Question 3", and gives plain "Question" when no progress is known.
std::string LastActionOf(const SessionState& session, ClientActivity what) {
  switch (what) {
    case ClientActivity::SignedIn:
      return "Signed in";
    case ClientActivity::OpenedTest:
      return "Opened " + session.testId;
    case ClientActivity::AnsweredQuestion:
      return session.lastProgress ? "Question " + std::to_string(session.lastProgress->position)
                                  : "Question";
    case ClientActivity::Scored:
      return "Scored " + session.testId;
    case ClientActivity::LeftTest:
      return "Left the test";
  }
  // Reached only for a value outside the listed activities, which gives an empty text.
  return {};
}

// Both texts must already be folded. An empty search text matches every user, since `find("")`
// returns 0.
bool Contains(const std::string& folded, const std::string& search) {
  return folded.find(search) != std::string::npos;
}

}  // namespace

UserManagerFeed::UserManagerFeed(ServerContext& context) : m_context(context) {
  // The three hooks capture `this`, so the feed must stay alive as long as the context can call
  // them.
  context.clients.OnDeparture([this](const ClientChannel& client) { Departed(client); });
  context.activity.OnClientActivity(
      [this](const ClientChannel& client, ClientActivity what) { Activity(client, what); });
  context.activity.OnAccountChange([this](const std::string& oldName, const std::string& newName) {
    AccountChanged(oldName, newName);
  });
}

void UserManagerFeed::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kAdminListenUserManagerCommand, Access::Administrator,
                 [this](Request& request) { Listen(request); });
}

void UserManagerFeed::Listen(Request& request) {
  const CommandMessage& message = request.Message();
  // A client's subscription is keyed by its connection pointer, so a second Listen from the same
  // client replaces the first.
  const ClientChannel* key = request.Sender().get();
  Subscriber subscriber;
  subscriber.client = request.Sender();
  // An empty parameter either ends the subscription, when the data is the end marker, or
  // subscribes to every user.
  if (message.RequestParam.empty()) {
    if (message.RequestData == kEndListeningData) {
      m_subscribers.erase(key);
      return;
    }
    subscriber.filter = Filter::Everyone;
  } else if (message.RequestParam == kListenActiveOnlyFilter) {
    subscriber.filter = Filter::Connected;
  } else if (message.RequestParam == kListenSearchFilter) {
    subscriber.filter = Filter::Search;
    // The search text is folded once here, so Matches compares folded text with folded text.
    subscriber.search = FoldKey(message.RequestData);
  } else {
    // An unknown filter is refused before anything is stored, so an earlier subscription of this
    // client stays as it was.
    request.Reply(kOtherErrorCommand, "",
                  "The user manager cannot list users by '" + message.RequestParam + "'.");
    return;
  }

  // Each user's first connection, found once rather than once per user.
  std::unordered_map<std::string, const ClientChannel*> connections;
  for (const auto& client : m_context.clients.SignedIn()) {
    // `emplace` keeps the first entry for a name, so a user signed in twice maps to the connection
    // seen first.
    connections.emplace(FoldKey(client->Session().userName), client.get());
  }
  for (const UserRecord& user : m_context.store.Users()) {
    const std::string folded = FoldKey(user.name);
    const auto found = connections.find(folded);
    const ClientChannel* connection = found == connections.end() ? nullptr : found->second;
    if (!Matches(subscriber, user, connection != nullptr)) continue;
    request.Reply(kAdminListenUserManagerDataCommand, kFeedUserAddKind,
                  WriteUserManagerRecord(RecordOf(user, connection)));
    // Recording the folded name lets Report later send an update rather than a second add.
    subscriber.listed.insert(folded);
  }
  spdlog::debug("{}: {} watches the user manager ('{}', '{}'): {} users", request.PeerText(),
                request.Session().userName, LogText(message.RequestParam),
                LogText(message.RequestData), subscriber.listed.size());
  // The subscriber is stored only after his first list has been sent.
  m_subscribers[key] = std::move(subscriber);
}

void UserManagerFeed::Activity(const ClientChannel& client, ClientActivity what) {
  const SessionState& session = client.Session();
  // Activity on a connection that is not signed in names no user and is ignored.
  if (!session.signedIn) return;
  m_lastActions[FoldKey(session.userName)] = LastActionOf(session, what);
  Report(session.userName);
}

void UserManagerFeed::Departed(const ClientChannel& client) {
  // The departing client stops being a subscriber at once, whether or not he was signed in.
  m_subscribers.erase(&client);
  const SessionState& session = client.Session();
  if (!session.signedIn) return;
  m_lastActions[FoldKey(session.userName)] = client.IsClosed() ? "Disconnected" : "Signed out";
  // Passing the departing connection makes Report skip it. A user whose only session signs out is
  // then reported as not connected, and a Connected-only subscriber gets a removal.
  Report(session.userName, &client);
}

void UserManagerFeed::AccountChanged(const std::string& oldName, const std::string& newName) {
  // An empty `oldName` is a creation, and an empty `newName` a deletion. On a rename, the last
  // action moves to the new key, the old name is removed from every list, and the new name is then
  // reported as an add where it matches.
  if (!oldName.empty() && oldName != newName) {
    const auto found = m_lastActions.find(FoldKey(oldName));
    if (found != m_lastActions.end()) {
      std::string lastAction = std::move(found->second);
      m_lastActions.erase(found);
      if (!newName.empty()) m_lastActions[FoldKey(newName)] = std::move(lastAction);
    }
    ReportRemoved(oldName);
  }
  if (!newName.empty()) Report(newName);
}

void UserManagerFeed::Report(const std::string& userName, const ClientChannel* leaving) {
  // With no subscribers there is nothing to send, so the store lookup is skipped.
  if (m_subscribers.empty()) return;
  const auto user = m_context.store.FindUser(userName);
  if (!user) {
    // A name the store no longer has is treated as a deleted user.
    ReportRemoved(userName);
    return;
  }
  const std::string folded = FoldKey(user->name);
  const ClientChannel* connection = nullptr;
  for (const auto& client : m_context.clients.SignedInAs(user->name)) {
    if (client.get() != leaving) {
      connection = client.get();
      break;
    }
  }
  std::optional<std::string> record;  // written once, for the first subscriber who needs it
  ForEachSubscriber([&](ClientChannel& client, Subscriber& subscriber) {
    const bool listed = subscriber.listed.contains(folded);
    const bool matches = Matches(subscriber, *user, connection != nullptr);
    if (!matches && !listed) return;
    if (!record) record = WriteUserManagerRecord(RecordOf(*user, connection));
    // Not matching but listed means remove, and matching and listed means update. Matching but not
    // yet listed means add.
    const char* kind = !matches ? kFeedUserRemoveKind
                       : listed ? kFeedUserUpdateKind
                                : kFeedUserAddKind;
    client.Reply(kAdminListenUserManagerDataCommand, kind, *record);
    if (matches) {
      subscriber.listed.insert(folded);
    } else {
      subscriber.listed.erase(folded);
    }
  });
}

void UserManagerFeed::ReportRemoved(const std::string& userName) {
  const std::string folded = FoldKey(userName);
  // A removal record carries only the name.
  UserManagerRecord removed;
  removed.name = userName;
  const std::string record = WriteUserManagerRecord(removed);
  ForEachSubscriber([&](ClientChannel& client, Subscriber& subscriber) {
    // Only subscribers who had listed the user are told; `erase` returns 0 for the rest.
    if (subscriber.listed.erase(folded) == 0) return;
    client.Reply(kAdminListenUserManagerDataCommand, kFeedUserRemoveKind, record);
  });
}

UserManagerRecord UserManagerFeed::RecordOf(const UserRecord& user,
                                            const ClientChannel* connection) {
  UserManagerRecord record;
  record.name = user.name;
  // Scores are counted from the store each time a record is built.
  record.scores = std::to_string(m_context.store.CountScores(user.name));
  record.alias = user.alias;
  if (auto found = m_lastActions.find(FoldKey(user.name)); found != m_lastActions.end()) {
    record.lastAction = found->second;
  }
  if (connection) {
    const SessionState& session = connection->Session();
    record.active = true;
    record.test = session.TakingTest();
    // A question number is shown only while a test is open and progress is known.
    if (!record.test.empty() && session.lastProgress) {
      record.question = std::to_string(session.lastProgress->position);
    }
  }
  return record;
}

bool UserManagerFeed::Matches(const Subscriber& subscriber, const UserRecord& user,
                              bool connected) {
  switch (subscriber.filter) {
    case Filter::Connected:
      return connected;
    case Filter::Everyone:
      return true;
    case Filter::Search:
      return Contains(FoldKey(user.name), subscriber.search) ||
             Contains(FoldKey(user.alias), subscriber.search);
  }
  // Reached only for a filter value outside the three listed.
  return false;
}

void UserManagerFeed::ForEachSubscriber(
    const std::function<void(ClientChannel& client, Subscriber& subscriber)>& visit) {
  for (auto entry = m_subscribers.begin(); entry != m_subscribers.end();) {
    auto client = entry->second.client.lock();
    // One who lost the administration permission since he subscribed hears no more.
    if (!client || client->IsClosed() || !client->Session().IsStaff()) {
      // Erasing through the returned iterator keeps the loop valid while entries are removed
      // mid-walk.
      entry = m_subscribers.erase(entry);
      continue;
    }
    visit(*client, entry->second);
    ++entry;
  }
}

}  // namespace orvane::server
