/*
 * Keeps administrators' user-manager subscriptions and sends them per-user add, update and remove
 * reports. Activity, departures and account changes from every process update m_lastActions and
 * call Report. Report takes the user's presence on the io thread at once, but reads his account
 * through the reads queue, so SendReport runs in the order things happened. Listen builds every
 * presence at once and reads all users through the store. Its completion sends removals for rows
 * the previous list showed, then the new list, and only then lets the subscriber hear reports.
 * Each subscriber's listed map decides whether a report is an add, an update or a remove.
 */
#include "server/service/admin/UserManagerFeed.h"

#include <functional>
#include <map>
#include <vector>

#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

// Opening and scoring name the test; an answer names its question position when progress is known.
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
  // Reached only for a value outside the enum; gives an empty action.
  return {};
}

// The search text is stored already folded; callers fold the name or alias they pass.
bool Contains(const std::string& folded, const std::string& search) {
  return folded.find(search) != std::string::npos;
}

// A report that cannot be read is left out; the next one about the user tells how he stands.
void ReportFailed(const std::string& userName, const std::exception& error) {
  Log::Error("the user manager's report of {} failed: {}", LogText(userName), error.what());
}

}  // namespace

// Subscribers are local, so local departures end them; users' activity, departures and renames
// come from every process.
UserManagerFeed::UserManagerFeed(ServerContext& context, ClusterClients& clients)
    : m_context(context), m_clients(clients) {
  context.clients.OnDeparture(
      [this](const ClientChannel& client) { m_subscribers.erase(&client); });
  clients.OnDeparture([this](const ClientChannel& client) { Departed(client); });
  clients.OnActivity(
      [this](const ClientChannel& client, ClientActivity what) { Activity(client, what); });
  clients.OnAccountChange([this](const std::string& oldName, const std::string& newName) {
    AccountChanged(oldName, newName);
  });
}

void UserManagerFeed::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kAdminListenUserManagerCommand, Access::Administrator,
                 [this](Request& request) { Listen(request); });
}

void UserManagerFeed::Listen(Request& request) {
  const CommandMessage& message = request.Message();
  const ClientChannel* key = request.Sender().get();
  Interest interest;
  // An empty filter means everyone, unless the data is the end-of-listening marker.
  if (message.RequestParam.empty()) {
    if (message.RequestData == kEndListeningData) {
      // He hears nothing more, but whom he was told of is kept: a window opened again soon
      // may still get reports sent before this, which its next subscription then takes back.
      if (auto subscriber = m_subscribers.find(key); subscriber != m_subscribers.end()) {
        // The listed map is kept, so the next subscription can take back rows sent before this.
        subscriber->second.listening = false;
      }
      return;
    }
    interest.filter = Filter::Everyone;
  } else if (message.RequestParam == kListenActiveOnlyFilter) {
    interest.filter = Filter::Connected;
  } else if (message.RequestParam == kListenSearchFilter) {
    interest.filter = Filter::Search;
    interest.search = FoldKey(message.RequestData);
  } else {
    // An unknown filter leaves any existing subscription as it was.
    request.Reply(kOtherErrorCommand, "",
                  "The user manager cannot list users by '" + message.RequestParam + "'.");
    return;
  }

  // The list tells of this moment: each user's first connection and last action now. Until
  // it has gone out he hears no reports, and the reports of what happens from now on wait
  // behind it in the queue.
  std::unordered_map<std::string, Presence> presences;
  // Only the first signed-in connection of a folded name gives its presence. For example, "Ann"
  // and "ann" connected together yield one presence, taken from the first.
  for (const auto& client : m_clients.SignedIn()) {
    const std::string folded = FoldKey(client->Session().userName);
    if (!presences.contains(folded)) presences.emplace(folded, PresenceOf(folded, client.get()));
  }
  // Users not connected but with a known last action get an inactive presence that still shows
  // that action.
  for (const auto& [folded, lastAction] : m_lastActions) {
    if (!presences.contains(folded)) presences.emplace(folded, PresenceOf(folded, nullptr));
  }
  // What his previous subscription told him may reach him after his client emptied its list
  // for this one. Whoever it told of and this one does not list is removed before the new list,
  // so no row of the old list stays.
  std::map<std::string, std::string> told;  // in the order of the names, as the list is sent
  // The rows the previous subscription told of, sorted by folded name by the std::map.
  if (auto previous = m_subscribers.find(key); previous != m_subscribers.end()) {
    told.insert(previous->second.listed.begin(), previous->second.listed.end());
  }
  // The placeholder has an empty list and listening false, so ForEachListening skips him until his
  // list has gone out.
  m_subscribers[key] = Subscriber{request.Sender(), interest};

  struct Row {
    std::string folded;
    std::string name;
    std::string record;
  };
  StoreThen(
      m_context.reads, request,
      [interest, presences = std::move(presences)](Store& store) {
        const Presence nobody;
        std::vector<Row> rows;
        for (const UserRecord& user : store.Users()) {
          std::string folded = FoldKey(user.name);
          const auto found = presences.find(folded);
          const Presence& presence = found == presences.end() ? nobody : found->second;
          if (!Matches(interest, user, presence.active)) continue;
          const Account account{user, store.CountScores(user.name)};
          rows.push_back(
              {std::move(folded), user.name, WriteUserManagerRecord(RecordOf(account, presence))});
        }
        return rows;
      },
      [this, key, interest, told = std::move(told)](Request& listed, const std::vector<Row>& rows) {
        Subscriber subscriber{listed.Sender(), interest, {}, true};
        for (const Row& row : rows) subscriber.listed.emplace(row.folded, row.name);
        for (const auto& [folded, name] : told) {
          if (subscriber.listed.contains(folded)) continue;
          UserManagerRecord removed;
          removed.name = name;
          listed.Reply(kAdminListenUserManagerDataCommand, kFeedUserRemoveKind,
                       WriteUserManagerRecord(removed));
        }
        for (const Row& row : rows) {
          listed.Reply(kAdminListenUserManagerDataCommand, kFeedUserAddKind, row.record);
        }
        const CommandMessage& message = listed.Message();
        Log::Debug("{}: {} watches the user manager ('{}', '{}'): {} users", listed.PeerText(),
                   listed.Session().userName, LogText(message.RequestParam),
                   LogText(message.RequestData), rows.size());
        m_subscribers[key] = std::move(subscriber);
      },
      [this, key](Request& failing, const std::exception& error) {
        m_subscribers.erase(key);
        ReplyFailed(failing, error);
      });
}

void UserManagerFeed::Activity(const ClientChannel& client, ClientActivity what) {
  const SessionState& session = client.Session();
  // Clients not signed in have no user to report.
  if (!session.signedIn) return;
  // The last action is kept per folded name, shared by all of the user's connections.
  m_lastActions[FoldKey(session.userName)] = LastActionOf(session, what);
  Report(session.userName);
}

void UserManagerFeed::Departed(const ClientChannel& client) {
  const SessionState& session = client.Session();
  if (!session.signedIn) return;
  // A closed channel means the connection dropped; otherwise the user signed out.
  m_lastActions[FoldKey(session.userName)] = client.IsClosed() ? "Disconnected" : "Signed out";
  Report(session.userName);
}

void UserManagerFeed::AccountChanged(const std::string& oldName, const std::string& newName) {
  // A rename moves the last action to the new name and removes the old row; an empty new name
  // drops the action. For example, "ann" to "anna" removes "ann", then reports "anna".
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

void UserManagerFeed::Report(const std::string& userName) {
  // With no subscribers nothing is read through the store.
  if (m_subscribers.empty()) return;
  const ClusterClients::Clients connections = m_clients.SignedInAs(userName);
  // The first connection stands for the user, as in Listen.
  const ClientChannel* connection = connections.empty() ? nullptr : connections.front().get();
  RunThroughStore(
      m_context.reads,
      [userName](Store& store) -> std::optional<Account> {
        auto user = store.FindUser(userName);
        if (!user) return std::nullopt;
        const std::size_t scores = store.CountScores(user->name);
        return Account{std::move(*user), scores};
      },
      [this, userName, presence = PresenceOf(FoldKey(userName), connection)](
          const std::optional<Account>& account) { SendReport(userName, presence, account); },
      [userName](const std::exception& error) { ReportFailed(userName, error); });
}

void UserManagerFeed::SendReport(const std::string& userName, const Presence& presence,
                                 const std::optional<Account>& account) {
  // No account found means the user was deleted, so he is removed wherever he is listed.
  if (!account) return SendRemoved(userName);
  const std::string folded = FoldKey(account->user.name);
  std::optional<std::string> record;  // written once, for the first subscriber who needs it
  ForEachListening([&](ClientChannel& client, Subscriber& subscriber) {
    const bool listed = subscriber.listed.contains(folded);
    const bool matches = Matches(subscriber.interest, account->user, presence.active);
    if (!matches && !listed) return;
    if (!record) record = WriteUserManagerRecord(RecordOf(*account, presence));
    // Listed but no longer matching is a remove; matching and listed is an update; matching and
    // new is an add. For example, under the connected filter a user who disconnects has active
    // false, so he is removed.
    const char* kind = !matches ? kFeedUserRemoveKind
                       : listed ? kFeedUserUpdateKind
                                : kFeedUserAddKind;
    client.Reply(kAdminListenUserManagerDataCommand, kind, *record);
    if (matches) {
      subscriber.listed.insert_or_assign(folded, account->user.name);
    } else {
      subscriber.listed.erase(folded);
    }
  });
}

void UserManagerFeed::ReportRemoved(const std::string& userName) {
  if (m_subscribers.empty()) return;
  // Nothing to read, but it waits its turn behind the reports before it.
  RunThroughStore(
      m_context.reads, [](Store&) {}, [this, userName] { SendRemoved(userName); },
      [userName](const std::exception& error) { ReportFailed(userName, error); });
}

void UserManagerFeed::SendRemoved(const std::string& userName) {
  const std::string folded = FoldKey(userName);
  UserManagerRecord removed;
  removed.name = userName;
  const std::string record = WriteUserManagerRecord(removed);
  ForEachListening([&](ClientChannel& client, Subscriber& subscriber) {
    // Only subscribers who listed the user under this folded name are told.
    if (subscriber.listed.erase(folded) == 0) return;
    client.Reply(kAdminListenUserManagerDataCommand, kFeedUserRemoveKind, record);
  });
}

UserManagerFeed::Presence UserManagerFeed::PresenceOf(const std::string& foldedName,
                                                      const ClientChannel* connection) const {
  Presence presence;
  // The last action is shown whether or not the user is connected.
  if (auto found = m_lastActions.find(foldedName); found != m_lastActions.end()) {
    presence.lastAction = found->second;
  }
  if (connection) {
    const SessionState& session = connection->Session();
    presence.active = true;
    presence.test = session.TakingTest();
    // A question number shows only while he takes a test and has answered one.
    if (!presence.test.empty() && session.lastProgress) {
      presence.question = std::to_string(session.lastProgress->position);
    }
  }
  return presence;
}

UserManagerRecord UserManagerFeed::RecordOf(const Account& account, const Presence& presence) {
  UserManagerRecord record;
  record.name = account.user.name;
  record.scores = std::to_string(account.scores);
  record.alias = account.user.alias;
  record.lastAction = presence.lastAction;
  record.active = presence.active;
  record.test = presence.test;
  record.question = presence.question;
  return record;
}

bool UserManagerFeed::Matches(const Interest& interest, const UserRecord& user, bool connected) {
  switch (interest.filter) {
    case Filter::Connected:
      return connected;
    case Filter::Everyone:
      return true;
    case Filter::Search:
      // An empty search matches everyone, since finding an empty string always succeeds.
      return Contains(FoldKey(user.name), interest.search) ||
             Contains(FoldKey(user.alias), interest.search);
  }
  // Reached only for a filter value outside the enum.
  return false;
}

void UserManagerFeed::ForEachListening(
    const std::function<void(ClientChannel& client, Subscriber& subscriber)>& visit) {
  for (auto entry = m_subscribers.begin(); entry != m_subscribers.end();) {
    auto client = entry->second.client.lock();
    // One who lost the administration permission since he subscribed hears no more.
    if (!client || client->IsClosed() || !client->Session().IsStaff()) {
      entry = m_subscribers.erase(entry);
      continue;
    }
    // Subscribers still waiting for their first list, or who ended listening, are kept but not
    // visited.
    if (entry->second.listening) visit(*client, entry->second);
    ++entry;
  }
}

}  // namespace orvane::server
