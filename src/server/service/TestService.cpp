#include "server/service/TestService.h"

#include <spdlog/spdlog.h>

#include "server/LogText.h"
#include "server/net/Connection.h"

namespace orvane::server {

void TestService::Register(Dispatcher& dispatcher) {
  dispatcher.Add("TestList", Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   TestList(connection, message);
                 });
  dispatcher.Add("GetTest", Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   GetTest(connection, message);
                 });
}

std::string TestService::TestListFor(const std::string& userName) const {
  std::string list;
  for (const TestSummary& test : m_context.store.TestsFor(userName)) {
    if (!list.empty()) list += "||";
    list += test.id + "|" + test.name;
  }
  return list;
}

void TestService::TestList(Connection& connection, const CommandMessage&) {
  // The parameter names the user, but the list is always the signed-in user's own.
  connection.Reply("Status->TestListAuth", "", TestListFor(connection.Session().userName));
}

void TestService::GetTest(Connection& connection, const CommandMessage& message) {
  SessionState& session = connection.Session();
  auto test = m_context.store.FindTestFor(session.userName, message.RequestParam);
  if (!test) {
    spdlog::info("{}: {} may not take test '{}'", connection.PeerText(), session.userName,
                 LogText(message.RequestParam));
    connection.Reply("Error->OpenTestDenied", "", "You may not take this test.");
    return;
  }
  spdlog::info("{}: {} opens test '{}'", connection.PeerText(), session.userName, test->id);
  // Recording starts afresh; a resumed session brings its saved state back with "GetSession".
  session.OpenTest(test->id);
  const bool saved = m_context.store.FindSession(session.userName, test->id).has_value();
  connection.Reply("TestData", saved ? "1" : "", test->document);
}

}  // namespace orvane::server
