#include "server/service/testing/ScoreService.h"

#include <spdlog/spdlog.h>

#include "core/quiz/ScoreAudit.h"
#include "core/quiz/ScoreSummary.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/LogText.h"

namespace orvane::server {

void ScoreService::Register(Dispatcher& dispatcher) {
  for (const char* code : {kTestScoreCommand, kTestScoreCustomCommand}) {
    dispatcher.Add(code, Access::SignedIn, [this](Request& request) { Score(request); });
  }
  dispatcher.Add(kRemoveTestFromUserCommand, Access::SignedIn,
                 [this](Request& request) { RemoveTestFromUser(request); });
}

void ScoreService::Score(Request& request) {
  // Only a test the user may take earns a score, so no one can write into another test's
  // gradebook.
  StoreThen(
      m_context.reads, request,
      [userName = request.Session().userName, id = request.Message().RequestParam](Store& store) {
        return store.FindTestFor(userName, id);
      },
      [this](Request& found, const std::optional<TestRecord>& test) {
        if (test) return Record(found, *test);
        spdlog::warn("{}: {} sent a score for test '{}' he may not take", found.PeerText(),
                     found.Session().userName, LogText(found.Message().RequestParam));
        found.Reply(kOtherErrorCommand, "", "The score is for a test you may not take.");
      });
}

void ScoreService::Record(Request& request, const TestRecord& test) {
  const CommandMessage& message = request.Message();
  const SessionState& session = request.Session();
  ScoreRecord record{session.userName, test.id, test.name, message.RequestData, message.RequestCC};
  // The answers the client reported count only for the test it has open.
  const ScoreAudit audit = AuditScore(
      test.document, session.testId == test.id ? session.progress.Data() : SessionData{});
  if (message.RequestCC == kTestScoreCommand) {
    const std::optional<WeightedScore> claimed = ParseTestScoreData(message.RequestData);
    if (!claimed) {
      spdlog::warn("{}: unreadable score '{}'", request.PeerText(), LogText(message.RequestData));
      request.Reply(kOtherErrorCommand, "", "The score could not be read.");
      return;
    }
    if (!audit.Allows(*claimed)) {
      spdlog::warn("{}: {} sent a score no answers to test '{}' can give: '{}'", request.PeerText(),
                   session.userName, test.id, LogText(message.RequestData));
      request.Reply(kOtherErrorCommand, "", "The score is not one this test can give.");
      return;
    }
    record.recount = TestScoreData(audit.recounted);
  } else if (record.score.size() > m_context.config.maxCustomScoreLength) {
    // Cut rather than refused: the student's attempt must not be lost for a script's long text.
    spdlog::warn("{}: custom score of {} characters cut to {}", request.PeerText(),
                 record.score.size(), m_context.config.maxCustomScoreLength);
    record.score.resize(m_context.config.maxCustomScoreLength);
  }

  // The confirmation goes out only once the score is committed: a client that sees it may
  // forget the attempt. A once-only test is taken away in the same commit as its first score,
  // whatever the client does.
  const bool preview = test.preview;
  const bool withdraw = audit.onceOnly && !preview;
  StoreThen(
      m_context.commits, request,
      [record, preview, withdraw](Store& store) {
        // A preview is answered like any test, so the author sees what a student would, but
        // its score goes into no gradebook.
        if (preview) {
          store.EndSession(record.userName, record.testId);
          return;
        }
        store.RecordScore(record);
        if (withdraw) store.WithdrawTest(record.userName, record.testId);
      },
      [this, record, preview](Request& scored) {
        if (preview) {
          spdlog::info("{}: {} scored '{}' on the preview of test '{}' (not recorded)",
                       scored.PeerText(), record.userName, LogText(record.score), record.testId);
        } else {
          spdlog::info("{}: {} scored '{}' on test '{}'{}", scored.PeerText(), record.userName,
                       LogText(record.score), record.testId,
                       record.Differs() ? " (the server counts " + record.recount + ")" : "");
        }
        SessionState& session = scored.Session();
        if (session.testId == record.testId) {
          session.OpenTest(record.testId);
          session.testScored = true;
        }
        scored.Reply(kScoreOkCommand, "", "");
        m_context.activity.Reported(*scored.Sender(), ClientActivity::Scored);
      });
}

void ScoreService::RemoveTestFromUser(Request& request) {
  // The request names no test: it is the one open on this connection.
  const SessionState& session = request.Session();
  if (session.testId.empty()) {
    spdlog::warn("{}: withdrawal with no test open", request.PeerText());
    return;
  }
  // Whether it is a preview is read in the same transaction that withdraws it.
  StoreThen(
      m_context.commits, request,
      [userName = session.userName, testId = session.testId](Store& store) {
        const auto test = store.FindTestFor(userName, testId);
        const bool preview = test && test->preview;
        if (!preview) store.WithdrawTest(userName, testId);
        return preview;
      },
      [userName = session.userName, testId = session.testId](Request& withdrawn, bool preview) {
        if (preview) {
          spdlog::info("{}: the preview of test '{}' stays with {}", withdrawn.PeerText(), testId,
                       userName);
        } else {
          spdlog::info("{}: test '{}' withdrawn from {}", withdrawn.PeerText(), testId, userName);
        }
      });
}

}  // namespace orvane::server
