/*
 * Keeps the help-desk queue alike in every server process. Ask reads the asker's alias from the
 * store and publishes it on the ask topic. HeardAsk runs in every process, appends to m_queue and
 * announces the addition. Answers, which run in every process, and departures take entries out
 * through RemoveWhere, which announces each removal. Subscribers are this process's staff, held by
 * weak pointers. When another process starts, each process republishes its own waiting clients so
 * the newcomer's queue fills.
 */
#include "server/service/chat/HelpDeskService.h"

#include <algorithm>

#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {

namespace {

constexpr const char* kAskTopic = "help-desk ask";

}  // namespace

HelpDeskService::HelpDeskService(ServerContext& context, Cluster& cluster, Clock clock)
    : m_context(context), m_cluster(cluster), m_clock(std::move(clock)) {
  // Only a local connection can subscribe, so only local departures end subscriptions; the queue
  // itself follows cluster departures, so every process drops the same entries.
  context.clients.OnDeparture(
      [this](const ClientChannel& client) { m_subscribers.erase(&client); });
  cluster.clients.OnDeparture([this](const ClientChannel& client) { Departed(client); });
  cluster.clients.OnProcessStarted([this](const std::string&) { Republish(); });
  cluster.topics.Subscribe(kAskTopic,
                           [this](const RelayTopics::Fields& fields) { HeardAsk(fields); });
}

void HelpDeskService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kHelpDeskCommand, Access::SignedIn, [this](Request& request) { Ask(request); });
  dispatcher.Add(kHelpDeskConnectCommand, Access::SignedIn,
                 [this](Request& request) { Connect(request); });
  // Answer goes through the cluster routes, unlike Ask and Connect, so it runs in every process
  // and each one removes the same user from its queue.
  m_cluster.routes.Add(kHelpDeskAnswerCommand, Access::SignedIn,
                       [this](Request& request) { Answer(request); });
}

void HelpDeskService::Ask(Request& request) {
  const SessionState& session = request.Session();
  // Asking again keeps his place and his waiting time.
  if (IsWaiting(session.userName)) return;
  const std::string clusterName = m_cluster.clients.NameOf(*request.Sender());
  // Without a cluster name the relayed question could not name him, so it is dropped here.
  if (clusterName.empty()) return;
  const std::string queue = session.testId.empty() ? kGeneralQueue : session.testId;
  StoreThen(
      m_context.reads, request,
      [userName = session.userName](Store& store) {
        const auto user = store.FindUser(userName);
        // A user missing from the store asks with an empty alias.
        return user ? user->alias : std::string();
      },
      [this, clusterName, queue, userName = session.userName](Request& asked,
                                                              const std::string& alias) {
        // He may have asked from another connection while his alias was read.
        if (IsWaiting(userName)) return;
        Log::Info("{}: {} asks the help desk in queue '{}'", asked.PeerText(), userName, queue);
        Publish(clusterName, alias, queue);
      });
}

void HelpDeskService::Publish(const std::string& clusterName, const std::string& alias,
                              const std::string& queue) const {
  m_cluster.topics.Publish(kAskTopic, {clusterName, alias, queue});
}

void HelpDeskService::HeardAsk(const RelayTopics::Fields& fields) {
  // The fields are cluster name, alias and queue; a shorter message is ignored.
  if (fields.size() < 3) return;
  // One who departed before his question was heard is gone for every process alike.
  std::shared_ptr<ClusterMember> member = m_cluster.clients.Find(fields[0]);
  if (!member || IsWaiting(member->Session().userName)) return;
  const std::string userName = member->Session().userName;
  // The waiting time starts when this process hears the question, so each process counts from its
  // own hearing.
  m_queue.push_back(Waiting{std::move(member), userName, fields[1], fields[2], m_clock()});
  Announce(kHelpDeskAddUserKind, m_queue.back());
}

void HelpDeskService::Republish() const {
  for (const Waiting& waiting : m_queue) {
    // Only this process's own clients are republished; processes that already queue them ignore
    // the repeat through IsWaiting in HeardAsk, so only the new process adds them.
    if (m_cluster.clients.IsLocal(*waiting.member)) {
      Publish(waiting.member->Name(), waiting.alias, waiting.queue);
    }
  }
}

bool HelpDeskService::IsWaiting(const std::string& userName) const {
  const std::string folded = FoldKey(userName);
  return std::any_of(m_queue.begin(), m_queue.end(), [&folded](const Waiting& waiting) {
    return FoldKey(waiting.userName) == folded;
  });
}

void HelpDeskService::Connect(Request& request) {
  const CommandMessage& message = request.Message();
  const ClientChannel* client = request.Sender().get();
  // A "-" in either the parameter or the data unsubscribes, and this comes before the staff check,
  // so anyone may stop watching.
  if (message.RequestParam == "-" || message.RequestData == "-") {
    m_subscribers.erase(client);
    return;
  }
  if (!request.Session().IsStaff()) {
    request.Reply(kOtherErrorCommand, "", "Only help-desk staff may watch the help-desk queue.");
    return;
  }
  // Keyed by the connection's address, so subscribing again replaces the entry, and the client
  // then hears the whole queue once more.
  m_subscribers[client] = request.Sender();
  for (const Waiting& waiting : m_queue) {
    request.Reply(kHelpDeskDataCommand, kHelpDeskAddUserKind,
                  WriteHelpDeskRecord(RecordOf(waiting)));
  }
}

void HelpDeskService::Answer(Request& request) {
  if (!request.Session().IsStaff()) {
    request.Reply(kOtherErrorCommand, "", "Only help-desk staff may answer the help desk.");
    return;
  }
  const std::string folded = FoldKey(request.Message().RequestParam);
  // Every process runs Answer, but only the one holding the staff member's connection logs it, so
  // the line appears once.
  if (m_cluster.clients.IsLocal(*request.Sender())) {
    Log::Info("{}: {} answers the help desk for '{}'", request.PeerText(),
              request.Session().userName, LogText(request.Message().RequestParam));
  }
  RemoveWhere([&folded](const Waiting& waiting) { return FoldKey(waiting.userName) == folded; });
}

void HelpDeskService::Departed(const ClientChannel& client) {
  RemoveWhere([&client](const Waiting& waiting) { return waiting.member.get() == &client; });
}

HelpDeskRecord HelpDeskService::RecordOf(const Waiting& waiting) const {
  // Truncated to whole seconds: 2.9 seconds waited reports 2.
  const auto waited = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - waiting.since);
  return HelpDeskRecord{waiting.userName, waiting.alias, waiting.queue, waited.count()};
}

void HelpDeskService::Announce(const char* kind, const Waiting& waiting) const {
  const std::string record = WriteHelpDeskRecord(RecordOf(waiting));
  for (const auto& [pointer, subscriber] : m_subscribers) {
    // A subscriber whose connection has gone fails to lock and is skipped.
    if (auto client = subscriber.lock()) client->Reply(kHelpDeskDataCommand, kind, record);
  }
}

void HelpDeskService::RemoveWhere(const std::function<bool(const Waiting& waiting)>& matches) {
  std::vector<Waiting> removed;
  // Entries are copied out before erase_if destroys them and announced only afterwards, so each
  // removal is told once the queue no longer holds it.
  std::erase_if(m_queue, [&](const Waiting& waiting) {
    if (!matches(waiting)) return false;
    removed.push_back(waiting);
    return true;
  });
  for (const Waiting& waiting : removed) Announce(kHelpDeskRemoveUserKind, waiting);
}

}  // namespace orvane::server
