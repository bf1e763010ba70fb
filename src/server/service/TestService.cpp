#include "server/service/TestService.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "core/session/TestListText.h"
#include "core/transport/Commands.h"
#include "server/LogText.h"

namespace orvane::server {

void TestService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kTestListCommand, Access::SignedIn,
                 [this](Request& request) { TestList(request); });
  dispatcher.Add(kGetTestCommand, Access::SignedIn, [this](Request& request) { GetTest(request); });
}

std::string TestService::TestListFor(const std::string& userName) const {
  std::vector<TestListEntry> entries;
  for (const TestSummary& test : m_context.store.TestsFor(userName)) {
    // The author trying a preview must see at a glance that it is not the exam's test.
    entries.push_back({test.id, test.preview ? test.name + " (preview)" : test.name});
  }
  return WriteTestList(entries);
}

void TestService::TestList(Request& request) {
  // The parameter names the user, but the list is always the signed-in user's own.
  request.Reply(kTestListAuthCommand, "", TestListFor(request.Session().userName));
}

void TestService::GetTest(Request& request) {
  const std::string& id = request.Message().RequestParam;
  SessionState& session = request.Session();
  auto test = m_context.store.FindTestFor(session.userName, id);
  if (!test) {
    spdlog::info("{}: {} may not take test '{}'", request.PeerText(), session.userName,
                 LogText(id));
    request.Reply(kOpenTestDeniedCommand, "", "You may not take this test.");
    return;
  }
  spdlog::info("{}: {} opens test '{}'", request.PeerText(), session.userName, test->id);
  // Recording starts afresh; a resumed session brings its saved state back when the client
  // asks for it.
  session.OpenTest(test->id);
  m_context.activity.Reported(*request.Sender(), ClientActivity::OpenedTest);
  const bool saved = m_context.store.FindSession(session.userName, test->id).has_value();
  request.Reply(kTestDataCommand, saved ? "1" : "", test->document);
}

}  // namespace orvane::server
