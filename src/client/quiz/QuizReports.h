#pragma once

#include <optional>
#include <string>

#include "core/quiz/AnswerJournal.h"
#include "core/quiz/Question.h"
#include "core/quiz/SessionData.h"

namespace orvane::client {

class ClientSession;

/// What the test window tells the server about the run as it happens: the question order, each
/// question's progress, the test state and the clocks. The order and the progress are mirrored
/// in the local answer journal of the signed-in user and the test, so the answers given since
/// the last save survive a lost connection.
class QuizReports {
 public:
  explicit QuizReports(ClientSession& session) : m_session(session) {}

  /// Opens the journal of the signed-in user and this test and returns what an interrupted run
  /// left in it; read before this run's first report replaces it.
  std::optional<orvane::SessionData> OpenJournal(const std::string& testId);
  /// The server holds the answers now, or the attempt was given up: the journal goes.
  void DiscardJournal();

  /// "QuestionOrder".
  void QuestionOrder(const std::string& order);
  /// "Question#" for the question at its position.
  void Progress(orvane::Question& question, long long position);
  /// "TestState" with its parameter.
  void TestState(const std::string& param);
  /// The clocks as the two session variables a resumed session goes on with: the seconds left
  /// of the time limit and the seconds elapsed, each when it runs.
  void Clocks(std::optional<long long> timeLeft, std::optional<long long> elapsed);

 private:
  ClientSession& m_session;
  std::optional<orvane::AnswerJournal> m_journal;
};

}  // namespace orvane::client
