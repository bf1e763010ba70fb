/*
 * Every report goes to the server through the session. The question order and each question's
 * progress are also written to the local journal, but only once OpenJournal has created it. Before
 * that call, and for the test state and the clocks at any time, the server alone gets the report.
 */
#include "client/quiz/QuizReports.h"

#include "client/session/ClientSession.h"
#include "core/quiz/Countdown.h"
#include "core/quiz/QuestionProgress.h"
#include "core/transport/Commands.h"

namespace orvane::client {

std::optional<orvane::SessionData> QuizReports::OpenJournal(const std::string& testId) {
  // emplace replaces any journal opened earlier with one for this user and test. Until the first
  // call, m_journal is empty, so the checks below send reports to the server only.
  m_journal.emplace(m_session.JournalFolder(), m_session.State().Username, testId);
  return m_journal->Load();
}

void QuizReports::DiscardJournal() {
  if (m_journal) m_journal->Remove();
}

void QuizReports::QuestionOrder(const std::string& order) {
  m_session.SendData(orvane::kQuestionOrderCommand, "", order);
  if (m_journal) m_journal->SetOrder(order);
}

void QuizReports::Progress(orvane::Question& question, long long position) {
  const orvane::QuestionProgress progress =
      orvane::QuestionProgress::FromQuestion(question, position);
  m_session.SendData(orvane::kQuestionProgressCommand, progress.Param(), progress.Data());
  if (m_journal) m_journal->Record(progress);
}

void QuizReports::TestState(const std::string& param) {
  m_session.SendData(orvane::kTestStateCommand, param, "");
}

void QuizReports::Clocks(std::optional<long long> timeLeft, std::optional<long long> elapsed) {
  // The server keeps a session's variables as they are reported, so the clocks travel as two
  // variables of their own and come back with the session.
  if (timeLeft) {
    m_session.SendData(orvane::kVariableChangeCommand, orvane::kTimeLeftVariable,
                       std::to_string(*timeLeft));
  }
  if (elapsed) {
    m_session.SendData(orvane::kVariableChangeCommand, orvane::kElapsedVariable,
                       std::to_string(*elapsed));
  }
}

}  // namespace orvane::client
