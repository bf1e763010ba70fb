/*
 * Serves the operator's control-socket lines. Handle parses a line and answers Status and Unlock
 * on this process. For a Message or Boot, it counts the cluster-wide addressees, refuses when
 * there are none, and otherwise publishes the unchanged line on the "operator" topic. Heard,
 * subscribed in the constructor, re-reads each published line and acts only on the connections
 * this process holds. Every answer starts with "ok " or "error ".
 */
#include "server/service/admin/OperatorService.h"

#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreHealth.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

constexpr const char* kOperatorTopic = "operator";

// Example: 1 gives "ok Sent to 1 client." and 3 gives "ok Sent to 3 clients.".
std::string Reached(std::size_t count) {
  return "ok Sent to " + std::to_string(count) + (count == 1 ? " client." : " clients.");
}

}  // namespace

OperatorService::OperatorService(ServerContext& context, Cluster& cluster,
                                 AttemptRecorder& attempts)
    : m_context(context), m_cluster(cluster), m_attempts(attempts) {
  // Lines published on the topic reach Heard on this process's subscription from construction on.
  cluster.topics.Subscribe(kOperatorTopic,
                           [this](const RelayTopics::Fields& fields) { Heard(fields); });
}

std::string OperatorService::Handle(std::string_view line) {
  const std::optional<OperatorRequest> request = ReadOperatorRequest(line);
  if (!request) return "error The server did not understand the request.";
  if (request->action == OperatorRequest::Action::Status) {
    // This process's own: each process of a shared database has a store connection of its own.
    return "ok " + StoreHealth::OfThisProcess().Describe();
  }
  if (request->action == OperatorRequest::Action::Unlock) {
    // The locks live in the running processes' memory, so only a running server can lift them.
    const bool locked =
        m_context.throttle.IsLockedAnywhere(request->name, LoginThrottle::Clock::now());
    m_cluster.logins.Unlock(request->name);
    Log::Info("the operator unlocks {}", LogText(request->name));
    return locked ? "ok " + request->name + " may sign in again."
                  : "ok " + request->name + " was not locked; his failed logins are forgotten.";
  }
  // The count uses the same Addressees rule as Heard, so a Boot counts only clients in a test.
  const std::size_t count = Addressees(*request).size();
  if (count == 0) {
    // A Boot with no one in a test gets this answer even when the user is not signed in at all.
    if (request->action == OperatorRequest::Action::Boot) {
      return "error " + request->name + " is not taking a test.";
    }
    return request->target == OperatorRequest::Target::Test
               ? "error No one taking test " + request->name + " is connected."
               : "error " + request->name + " is not signed in.";
  }
  Log::Info("the operator {} {} {} ({} client{})",
            request->action == OperatorRequest::Action::Boot ? "boots" : "sends a message to",
            request->target == OperatorRequest::Target::Test ? "test" : "user",
            LogText(request->name), count, count == 1 ? "" : "s");
  // The original line is relayed rather than the parsed request, so every process parses it the
  // same way in Heard.
  m_cluster.topics.Publish(kOperatorTopic, {std::string(line)});
  return Reached(count);
}

ClusterClients::Clients OperatorService::Addressees(const OperatorRequest& request) const {
  // A test target picks the clients taking that test; a user target picks the clients signed in
  // under that name.
  ClusterClients::Clients clients = request.target == OperatorRequest::Target::Test
                                        ? m_cluster.clients.Taking(request.name)
                                        : m_cluster.clients.SignedInAs(request.name);
  if (request.action == OperatorRequest::Action::Boot) {
    // Booting applies only to clients in a test, so the others are dropped before counting or
    // acting.
    std::erase_if(clients,
                  [](const auto& client) { return client->Session().TakingTest().empty(); });
  }
  return clients;
}

void OperatorService::Heard(const RelayTopics::Fields& fields) {
  // An empty or unreadable relayed line is ignored, since there is no sender to answer.
  if (fields.empty()) return;
  const std::optional<OperatorRequest> request = ReadOperatorRequest(fields.front());
  if (!request) return;
  for (const auto& member : Addressees(*request)) {
    const std::shared_ptr<ClientChannel> connection = member->Connection();
    if (!connection) continue;  // another process's, or gone
    // A message only shows the text; the session and the attempt are left as they are.
    if (request->action == OperatorRequest::Action::Message) {
      connection->Reply(kSysMessageCommand, "", request->text);
      continue;
    }
    Log::Info("{}: the operator boots {} from test '{}'", connection->PeerText(),
              connection->Session().userName, connection->Session().testId);
    connection->Reply(kBootFromTestCommand, "", request->text);
    // The attempt ends as booted; his reports, saves and score for it are no longer taken.
    m_attempts.Boot(*connection);
    // The attempt is booted while the session still names the test. The session's test is then
    // cleared to an empty identifier, and the activity feed hears that he left it.
    connection->Session().OpenTest({});
    m_context.activity.Reported(*connection, ClientActivity::LeftTest);
  }
}

}  // namespace orvane::server
