#include "server/service/testing/ScoreService.h"

#include "core/quiz/ScoreAudit.h"
#include "core/quiz/ScoreSummary.h"
#include "core/quiz/TestState.h"
#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/service/testing/AttemptRecorder.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {

void ScoreService::Register(Dispatcher& dispatcher) {
  for (const char* code : {kTestScoreCommand, kTestScoreCustomCommand}) {
    dispatcher.Add(code, Access::SignedIn, [this](Request& request) { Score(request); });
  }
  dispatcher.Add(kRemoveTestFromUserCommand, Access::SignedIn,
                 [this](Request& request) { RemoveTestFromUser(request); });
  dispatcher.Add(kTestStateCommand, Access::SignedIn,
                 [this](Request& request) { TestStateReported(request); });
}

std::optional<std::string> ScoreService::Refusal(const SessionState& session,
                                                 const std::string& testId) {
  if (!session.bootedFrom.empty() && session.bootedFrom == testId) {
    return "You have been booted from this test: this score is not recorded.";
  }
  if (session.testId != testId) {
    return "The score is for a test you have not opened since you signed in.";
  }
  if (session.testScored) return "This attempt was scored already; its first score stands.";
  if (session.attemptSuperseded) {
    return "This test was taken up in a newer sign-in of yours; this score is not recorded.";
  }
  return std::nullopt;
}

void ScoreService::Score(Request& request) {
  if (const auto refusal = Refusal(request.Session(), request.Message().RequestParam)) {
    Log::Warn("{}: score of {} for test '{}' refused: {}", request.PeerText(),
              request.Session().userName, LogText(request.Message().RequestParam), *refusal);
    request.Reply(kOtherErrorCommand, "", *refusal);
    return;
  }
  // Only a test the user may take earns a score, so no one can write into another test's
  // gradebook.
  StoreThen(
      m_context.reads, request,
      [userName = request.Session().userName, id = request.Message().RequestParam](Store& store) {
        return store.FindTestFor(userName, id);
      },
      [this](Request& found, const std::optional<TestRecord>& test) {
        if (test) return Record(found, *test);
        Log::Warn("{}: {} sent a score for test '{}' he may not take", found.PeerText(),
                  found.Session().userName, LogText(found.Message().RequestParam));
        found.Reply(kOtherErrorCommand, "", "The score is for a test you may not take.");
      });
}

void ScoreService::Record(Request& request, const TestRecord& test) {
  const CommandMessage& message = request.Message();
  SessionState& session = request.Session();
  // The reply of the read may come after another request changed the session.
  if (const auto refusal = Refusal(session, test.id)) {
    request.Reply(kOtherErrorCommand, "", *refusal);
    return;
  }
  ScoreRecord record{session.userName, test.id, test.name, message.RequestData, message.RequestCC};
  const ScoreAudit audit = AuditScore(test.document, session.progress.Data());
  if (message.RequestCC == kTestScoreCommand) {
    const std::optional<WeightedScore> claimed = ParseTestScoreData(message.RequestData);
    if (!claimed) {
      Log::Warn("{}: unreadable score '{}'", request.PeerText(), LogText(message.RequestData));
      request.Reply(kOtherErrorCommand, "", "The score could not be read.");
      return;
    }
    if (!audit.Allows(*claimed)) {
      Log::Warn("{}: {} sent a score no answers to test '{}' can give: '{}'", request.PeerText(),
                session.userName, test.id, LogText(message.RequestData));
      request.Reply(kOtherErrorCommand, "", "The score is not one this test can give.");
      return;
    }
    // The grade of record is the server's count of the answers kept with the attempt.
    record.recount = TestScoreData(audit.ofRecord);
  } else if (record.score.size() > m_context.config.maxCustomScoreLength) {
    // Cut rather than refused: the student's attempt must not be lost for a script's long text.
    Log::Warn("{}: custom score of {} characters cut to {}", request.PeerText(),
              record.score.size(), m_context.config.maxCustomScoreLength);
    record.score.resize(m_context.config.maxCustomScoreLength);
  }
  Commit(request, record, test.preview, audit.onceOnly);
}

void ScoreService::Commit(Request& request, const ScoreRecord& record, bool preview,
                          bool onceOnly) {
  SessionState& session = request.Session();
  const AttemptRecord attempt = AttemptRecorder::Snapshot(session, AttemptState::Scored);
  const AttemptWriteMode mode = AttemptRecorder::ModeFor(session);
  // Whatever the recorder writes from now on goes on with this attempt, which the score ends.
  session.attemptKept = true;
  session.attemptChanged = false;
  // The confirmation goes out only once the score is committed: a client that sees it may
  // forget the attempt. The attempt ends in the same commit, only when no newer sign-in took it
  // up and it was not ended meanwhile, so a score is counted once whatever process it reaches.
  // A once-only test is taken away in the same commit as its first score, whatever the client
  // does.
  const bool withdraw = onceOnly && !preview;
  const bool reply = request.Message().RequestCC != kTestStateCommand;
  StoreThen(
      m_context.commits, request,
      [record, attempt, mode, preview, withdraw](Store& store) {
        const AttemptWriteStatus written = store.WriteAttempt(attempt, mode);
        if (written != AttemptWriteStatus::Written) return written;
        // A preview is answered like any test, so the author sees what a student would, but
        // its score goes into no gradebook.
        if (preview) {
          store.EndSession(record.userName, record.testId);
          return written;
        }
        store.RecordScore(record);
        if (withdraw) store.WithdrawTest(record.userName, record.testId);
        return written;
      },
      [this, record, preview, reply](Request& scored, AttemptWriteStatus status) {
        SessionState& session = scored.Session();
        if (status != AttemptWriteStatus::Written) {
          if (status == AttemptWriteStatus::NewerSignIn && session.testId == record.testId) {
            session.attemptSuperseded = true;
          }
          const char* why =
              status == AttemptWriteStatus::NewerSignIn
                  ? "This test was taken up in a newer sign-in of yours; this score is not "
                    "recorded."
                  : "This attempt has ended (scored, withdrawn or booted); this score is not "
                    "recorded.";
          Log::Warn("{}: score of {} for test '{}' refused: {}", scored.PeerText(), record.userName,
                    record.testId, why);
          if (reply) scored.Reply(kOtherErrorCommand, "", why);
          return;
        }
        if (preview) {
          Log::Info("{}: {} scored '{}' on the preview of test '{}' (not recorded)",
                    scored.PeerText(), record.userName, LogText(record.Recorded()), record.testId);
        } else {
          Log::Info("{}: {} scored '{}' on test '{}'{}", scored.PeerText(), record.userName,
                    LogText(record.Recorded()), record.testId,
                    record.Differs() ? " (the client sent " + LogText(record.score) + ")" : "");
        }
        if (session.testId == record.testId) {
          session.OpenTest(record.testId);
          session.testScored = true;
        }
        if (reply) scored.Reply(kScoreOkCommand, "", "");
        m_context.activity.Reported(*scored.Sender(), ClientActivity::Scored);
      });
}

void ScoreService::TestStateReported(Request& request) {
  SessionState& session = request.Session();
  if (session.testId.empty()) return;
  const std::string& param = request.Message().RequestParam;
  const std::optional<TestState> state = TestState::Parse(param);
  if (!state) return;
  session.testState = param;
  // The test window sends no score when nothing is answered; the test then ends with nothing
  // in the gradebook unless the server records 0 of what it was worth.
  if (state->kind != TestState::Kind::ViewingScore || Refusal(session, session.testId)) return;
  StoreThen(
      m_context.reads, request,
      [userName = session.userName, id = session.testId](Store& store) {
        return store.FindTestFor(userName, id);
      },
      [this](Request& found, const std::optional<TestRecord>& test) {
        SessionState& now = found.Session();
        if (!test || Refusal(now, test->id)) return;
        const ScoreAudit audit = AuditScore(test->document, now.progress.Data());
        if (audit.recounted.WeightTotal() != 0 || audit.ofRecord.WeightTotal() == 0) return;
        ScoreRecord record{now.userName, test->id,          test->name,
                           "",           kTestScoreCommand, TestScoreData(audit.ofRecord)};
        Commit(found, record, test->preview, audit.onceOnly);
      });
}

void ScoreService::RemoveTestFromUser(Request& request) {
  // The request names no test: it is the one open on this connection.
  SessionState& session = request.Session();
  if (session.testId.empty()) {
    Log::Warn("{}: withdrawal with no test open", request.PeerText());
    return;
  }
  // Whether it is a preview is read in the same transaction that withdraws it. An attempt still
  // open ends as withdrawn; a scored one stays scored. Whatever the recorder writes afterwards
  // goes on with the ended attempt, and is refused.
  const AttemptRecord attempt = AttemptRecorder::Snapshot(session, AttemptState::Withdrawn);
  const bool scored = session.testScored;
  session.attemptKept = true;
  StoreThen(
      m_context.commits, request,
      [userName = session.userName, testId = session.testId, attempt, scored](Store& store) {
        const auto test = store.FindTestFor(userName, testId);
        const bool preview = test && test->preview;
        if (!preview) {
          store.WithdrawTest(userName, testId);
          if (!scored) store.WriteAttempt(attempt, AttemptWriteMode::Continue);
        }
        return preview;
      },
      [userName = session.userName, testId = session.testId](Request& withdrawn, bool preview) {
        if (preview) {
          Log::Info("{}: the preview of test '{}' stays with {}", withdrawn.PeerText(), testId,
                    userName);
        } else {
          Log::Info("{}: test '{}' withdrawn from {}", withdrawn.PeerText(), testId, userName);
        }
      });
}

}  // namespace orvane::server
