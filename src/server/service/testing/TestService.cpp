#include "server/service/testing/TestService.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "core/session/TestListText.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/LogText.h"

namespace orvane::server {

void TestService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kTestListCommand, Access::SignedIn,
                 [this](Request& request) { TestList(request); });
  dispatcher.Add(kGetTestCommand, Access::SignedIn, [this](Request& request) { GetTest(request); });
}

std::string TestService::TestListFor(Store& store, const std::string& userName) {
  std::vector<TestListEntry> entries;
  for (const TestSummary& test : store.TestsFor(userName)) {
    // The author trying a preview must see at a glance that it is not the exam's test.
    entries.push_back({test.id, test.preview ? test.name + " (preview)" : test.name});
  }
  return WriteTestList(entries);
}

void TestService::TestList(Request& request) {
  // The parameter names the user, but the list is always the signed-in user's own.
  StoreThen(
      m_context.reads, request,
      [userName = request.Session().userName](Store& store) {
        return TestListFor(store, userName);
      },
      [](Request& listed, const std::string& testList) {
        listed.Reply(kTestListAuthCommand, "", testList);
      });
}

void TestService::GetTest(Request& request) {
  struct Opening {
    std::optional<TestRecord> test;
    bool saved = false;
  };
  StoreThen(
      m_context.reads, request,
      [userName = request.Session().userName, id = request.Message().RequestParam](Store& store) {
        Opening opening{store.FindTestFor(userName, id)};
        opening.saved = opening.test && store.FindSession(userName, opening.test->id).has_value();
        return opening;
      },
      [this](Request& found, const Opening& opening) {
        SessionState& session = found.Session();
        if (!opening.test) {
          spdlog::info("{}: {} may not take test '{}'", found.PeerText(), session.userName,
                       LogText(found.Message().RequestParam));
          found.Reply(kOpenTestDeniedCommand, "", "You may not take this test.");
          return;
        }
        const TestRecord& test = *opening.test;
        spdlog::info("{}: {} opens test '{}'", found.PeerText(), session.userName, test.id);
        // Recording starts afresh; a resumed session brings its saved state back when the
        // client asks for it.
        session.OpenTest(test.id);
        m_context.activity.Reported(*found.Sender(), ClientActivity::OpenedTest);
        found.Reply(kTestDataCommand, opening.saved ? "1" : "", test.document);
      });
}

}  // namespace orvane::server
