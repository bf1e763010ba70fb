#include "server/service/ScoreService.h"

#include <spdlog/spdlog.h>

#include "core/quiz/ScoreSummary.h"
#include "core/transport/Commands.h"
#include "server/LogText.h"

namespace orvane::server {

void ScoreService::Register(Dispatcher& dispatcher) {
  for (const char* code : {kTestScoreCommand, kTestScoreCustomCommand}) {
    dispatcher.Add(code, Access::SignedIn, [this](Request& request) { Score(request); });
  }
  dispatcher.Add(kRemoveTestFromUserCommand, Access::SignedIn,
                 [this](Request& request) { RemoveTestFromUser(request); });
}

void ScoreService::Score(Request& request) {
  const CommandMessage& message = request.Message();
  SessionState& session = request.Session();
  // Only a test the user may take earns a score, so no one can write into another test's
  // gradebook.
  auto test = m_context.store.FindTestFor(session.userName, message.RequestParam);
  if (!test) {
    spdlog::warn("{}: {} sent a score for test '{}' he may not take", request.PeerText(),
                 session.userName, LogText(message.RequestParam));
    request.Reply(kOtherErrorCommand, "", "The score is for a test you may not take.");
    return;
  }
  const bool weighted = message.RequestCC == kTestScoreCommand;
  if (weighted && !ParseTestScoreData(message.RequestData)) {
    spdlog::warn("{}: unreadable score '{}'", request.PeerText(), LogText(message.RequestData));
    request.Reply(kOtherErrorCommand, "", "The score could not be read.");
    return;
  }
  if (test->preview) {
    // A preview is answered like any test, so the author sees what a student would, but its
    // score goes into no gradebook.
    m_context.store.EndSession(session.userName, test->id);
    spdlog::info("{}: {} scored '{}' on the preview of test '{}' (not recorded)",
                 request.PeerText(), session.userName, LogText(message.RequestData), test->id);
  } else {
    // The confirmation goes out only once the score is committed: a client that sees it may
    // forget the attempt.
    m_context.store.RecordScore(ScoreRecord{session.userName, test->id, test->name,
                                            message.RequestData, message.RequestCC});
    spdlog::info("{}: {} scored '{}' on test '{}'", request.PeerText(), session.userName,
                 LogText(message.RequestData), test->id);
  }
  if (session.testId == test->id) {
    session.OpenTest(test->id);
    session.testScored = true;
  }
  request.Reply(kScoreOkCommand, "", "");
  m_context.activity.Reported(*request.Sender(), ClientActivity::Scored);
}

void ScoreService::RemoveTestFromUser(Request& request) {
  // The request names no test: it is the one open on this connection.
  const SessionState& session = request.Session();
  if (session.testId.empty()) {
    spdlog::warn("{}: withdrawal with no test open", request.PeerText());
    return;
  }
  auto test = m_context.store.FindTestFor(session.userName, session.testId);
  if (test && test->preview) {
    spdlog::info("{}: the preview of test '{}' stays with {}", request.PeerText(), test->id,
                 session.userName);
    return;
  }
  m_context.store.WithdrawTest(session.userName, session.testId);
  spdlog::info("{}: test '{}' withdrawn from {}", request.PeerText(), session.testId,
               session.userName);
}

}  // namespace orvane::server
