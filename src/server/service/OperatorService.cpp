/*
 * Answers one operator command line with one reply line beginning "ok" or "error". Unlock clears
 * the name's failed logins in the throttle and says whether the name was locked. Boot and messages
 * are sent to the clients found either by user name or by the test they are taking. Boot keeps
 * only those with a test open, tells each he is removed, closes his test and reports that he left
 * it. A message is sent to every client found. Either replies with how many clients were reached.
 */
#include "server/service/OperatorService.h"

#include <spdlog/spdlog.h>

#include "core/transport/Commands.h"
#include "server/LogText.h"
#include "server/service/OperatorRequest.h"

namespace orvane::server {
namespace {

// Reached(1) gives "ok Sent to 1 client."; any other count takes "clients".
std::string Reached(std::size_t count) {
  return "ok Sent to " + std::to_string(count) + (count == 1 ? " client." : " clients.");
}

}  // namespace

std::string OperatorService::Handle(std::string_view line) {
  const std::optional<OperatorRequest> request = ReadOperatorRequest(line);
  if (!request) return "error The server did not understand the request.";
  if (request->action == OperatorRequest::Action::Unlock) {
    // The lock lives in this process's memory, so only the running server can lift it.
    const bool locked =
        m_context.throttle.IsLockedAnywhere(request->name, LoginThrottle::Clock::now());
    // Clears the record whether or not it was locked; the check above only picks the wording of
    // the reply.
    m_context.throttle.RecordSuccess(request->name);
    spdlog::info("the operator unlocks {}", LogText(request->name));
    return locked ? "ok " + request->name + " may sign in again."
                  : "ok " + request->name + " was not locked; his failed logins are forgotten.";
  }
  const bool toTest = request->target == OperatorRequest::Target::Test;
  ClientDirectory::Clients clients = toTest ? m_context.clients.Taking(request->name)
                                            : m_context.clients.SignedInAs(request->name);

  if (request->action == OperatorRequest::Action::Boot) {
    // Only clients with a test open can be booted; if none is left the operator gets an error.
    std::erase_if(clients, [](const auto& client) { return client->Session().testId.empty(); });
    if (clients.empty()) return "error " + request->name + " is not taking a test.";
    for (const auto& client : clients) {
      spdlog::info("{}: the operator boots {} from test '{}'", client->PeerText(),
                   client->Session().userName, client->Session().testId);
      client->Reply(kBootFromTestCommand, "", request->text);
      // His reports about the test are no longer recorded.
      client->Session().OpenTest({});
      // Reported after the test is closed, so anything that listens sees the session without a
      // test.
      m_context.activity.Reported(*client, ClientActivity::LeftTest);
    }
    return Reached(clients.size());
  }

  // The error names the test or the user, depending on how the clients were looked up.
  if (clients.empty()) {
    return toTest ? "error No one taking test " + request->name + " is connected."
                  : "error " + request->name + " is not signed in.";
  }
  spdlog::info("the operator sends a message to {} {} ({} clients)", toTest ? "test" : "user",
               LogText(request->name), clients.size());
  // Every client found gets the operator's text as a system message.
  for (const auto& client : clients) client->Reply(kSysMessageCommand, "", request->text);
  return Reached(clients.size());
}

}  // namespace orvane::server
