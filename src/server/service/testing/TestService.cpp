#include "server/service/testing/TestService.h"

#include <vector>

#include "core/session/TestListText.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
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
  SessionState& asking = request.Session();
  if (!asking.bootedFrom.empty() && asking.bootedFrom == request.Message().RequestParam) {
    request.Reply(kOpenTestDeniedCommand, "",
                  "You have been booted from this test. Sign in again to take it anew.");
    return;
  }
  struct Opening {
    std::optional<TestRecord> test;
    bool saved = false;
    std::int64_t generation = 0;
  };
  // A commit, for the sign-in's generation at its first test; it also finds what there is to
  // resume: a saved session, or an attempt left unfinished on any workstation.
  StoreThen(
      m_context.commits, request,
      [userName = asking.userName, id = request.Message().RequestParam,
       generation = asking.signInGeneration](Store& store) {
        Opening opening{store.FindTestFor(userName, id)};
        if (!opening.test) return opening;
        const std::optional<AttemptRecord> attempt = store.FindAttempt(userName, opening.test->id);
        opening.saved = (attempt && attempt->state == AttemptState::Open) ||
                        store.FindSession(userName, opening.test->id).has_value();
        opening.generation = generation != 0 ? generation : store.NewSignInGeneration();
        return opening;
      },
      [this](Request& found, const Opening& opening) {
        SessionState& session = found.Session();
        if (!opening.test) {
          Log::Info("{}: {} may not take test '{}'", found.PeerText(), session.userName,
                    LogText(found.Message().RequestParam));
          found.Reply(kOpenTestDeniedCommand, "", "You may not take this test.");
          return;
        }
        const TestRecord& test = *opening.test;
        Log::Info("{}: {} opens test '{}'", found.PeerText(), session.userName, test.id);
        // Recording starts afresh; a resumed session brings its saved state back when the
        // client asks for it.
        session.OpenTest(test.id);
        if (session.signInGeneration == 0) session.signInGeneration = opening.generation;
        m_context.activity.Reported(*found.Sender(), ClientActivity::OpenedTest);
        found.Reply(kTestDataCommand, opening.saved ? "1" : "", test.document);
      });
}

}  // namespace orvane::server
