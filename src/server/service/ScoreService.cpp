#include "server/service/ScoreService.h"

#include <spdlog/spdlog.h>

#include "core/quiz/ScoreSummary.h"
#include "server/LogText.h"
#include "server/net/Connection.h"

namespace orvane::server {

void ScoreService::Register(Dispatcher& dispatcher) {
  for (const char* code : {kTestScoreCommand, kTestScoreCustomCommand}) {
    dispatcher.Add(code, Access::SignedIn,
                   [this](Connection& connection, const CommandMessage& message) {
                     Score(connection, message);
                   });
  }
  dispatcher.Add(kRemoveTestFromUserCommand, Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   RemoveTestFromUser(connection, message);
                 });
}

void ScoreService::Score(Connection& connection, const CommandMessage& message) {
  SessionState& session = connection.Session();
  // Only a test the user may take earns a score, so no one can write into another test's
  // gradebook.
  auto test = m_context.store.FindTestFor(session.userName, message.RequestParam);
  if (!test) {
    spdlog::warn("{}: {} sent a score for test '{}' he may not take", connection.PeerText(),
                 session.userName, LogText(message.RequestParam));
    connection.Reply("Error->Other", "", "The score is for a test you may not take.");
    return;
  }
  const bool weighted = message.RequestCC == kTestScoreCommand;
  if (weighted && !ParseTestScoreData(message.RequestData)) {
    spdlog::warn("{}: unreadable score '{}'", connection.PeerText(), LogText(message.RequestData));
    connection.Reply("Error->Other", "", "The score could not be read.");
    return;
  }
  // The confirmation goes out only once the score is committed: a client that sees it may
  // forget the attempt.
  m_context.store.RecordScore(
      ScoreRecord{session.userName, test->id, test->name, message.RequestData, message.RequestCC});
  spdlog::info("{}: {} scored '{}' on test '{}'", connection.PeerText(), session.userName,
               LogText(message.RequestData), test->id);
  if (session.testId == test->id) session.OpenTest(test->id);
  connection.Reply("Score->OK", "", "");
}

void ScoreService::RemoveTestFromUser(Connection& connection, const CommandMessage&) {
  // The request names no test: it is the one open on this connection.
  const SessionState& session = connection.Session();
  if (session.testId.empty()) {
    spdlog::warn("{}: withdrawal with no test open", connection.PeerText());
    return;
  }
  m_context.store.WithdrawTest(session.userName, session.testId);
  spdlog::info("{}: test '{}' withdrawn from {}", connection.PeerText(), session.testId,
               session.userName);
}

}  // namespace orvane::server
