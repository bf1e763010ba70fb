#include <QAction>
#include <QPushButton>

#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/quiz/Quiz.h"
#include "client/quiz/QuizClock.h"
#include "client/session/ClientSession.h"
#include "core/quiz/JournalRestore.h"
#include "core/quiz/QuizTexts.h"
#include "core/quiz/SessionData.h"
#include "core/quiz/SessionResume.h"
#include "core/quiz/TestDocument.h"
#include "core/quiz/TimeLimit.h"
#include "core/script/ScriptError.h"
#include "core/script/TriggerEvent.h"
#include "core/transport/Commands.h"
#include "core/util/TextValues.h"

// The test window's loading: a test document, a saved session to resume, and the answers an
// interrupted run left in the journal.

namespace orvane::client {

void Quiz::InitTest(const std::string& testData, const std::string& sessionExists) {
  m_engine.BeginTestLoad();
  orvane::LoadedTest loaded = orvane::LoadTestDocument(testData, orvane::MakeClockRandom());
  for (const std::string& line : loaded.variableLines) m_engine.PhraseVariables(line);
  m_run.Start(loaded);
  setWindowTitle(FromWire(m_run.Settings().caption));
  SetLimitLabel(std::to_string(m_run.Settings().TimeLimit));
  for (const std::int16_t limit : loaded.timeLimitPrompts) {
    m_session.Prompts().Inform(FromWire(orvane::TimeLimitPrompt(limit)));
  }
  ApplyLoadedSettings(loaded.hidePrevious, loaded.showSaveSession);

  if (m_run.QuizDat().Count() == 0) {
    m_session.Prompts().Inform(orvane::kNoQuestionsMessage);
    close();
    emit ClosedWithoutQuestions();
    return;
  }
  // What an interrupted run left is read before this run's first report replaces it.
  m_journalFound = m_reports.OpenJournal(m_run.TestID());
  m_reports.QuestionOrder(m_run.QuizDat().QuestionOrder());
  m_engine.PhraseTriggers(loaded.TriggerData);
  m_engine.RegisterTimerEvents();
  // Only "1" announces a saved session; any other value starts the test as an empty one does.
  if (sessionExists != "1") InitTestFinal();
}

void Quiz::ApplyLoadedSettings(bool hidePrevious, bool showSaveSession) {
  if (hidePrevious) m_form.previousQ->hide();
  if (showSaveSession) m_form.saveSession->setVisible(true);
}

void Quiz::InitTestFinal() {
  show();
  m_run.SetCurQuestion(1);
  // The limit runs from the moment the first question shows, not while the student still reads
  // a box about resuming; only the last header's limit counts.
  if (m_run.Settings().TimeLimit > 0) m_clock->Start(m_run.Settings().TimeLimit);
  DisplayQuestion(m_run.CurQuestion());
  m_engine.StartElapsedClock();
  ClearOptions();
  OfferJournal();
}

void Quiz::OfferJournal() {
  if (!m_journalFound || m_unloaded) return;
  const orvane::SessionData found = std::move(*m_journalFound);
  m_journalFound.reset();
  const orvane::JournalRestore plan = orvane::PlanJournalRestore(m_run.QuizDat(), found);
  if (!plan.HasAnswers()) return;
  const PromptAnswer answer = m_session.Prompts().AskYesNo(
      QString("This computer kept %1 answer(s) you gave when this test was interrupted. Put them "
              "back?")
          .arg(plan.answers.size()),
      "Restore Answers", PromptIcon::Question);
  if (m_unloaded || answer != PromptAnswer::Yes) return;
  const long long position =
      orvane::ApplyJournalRestore(m_run.QuizDat(), plan, m_run.CurQuestion());
  // The server's session gets the restored answers too, so a save or a score includes them.
  for (const orvane::SessionAnswer& restored : plan.answers) {
    const long long at = orvane::ReadIntegerPart<long long>(restored.question).value_or(0);
    if (const auto question = m_run.QuizDat().Item(at)) m_reports.Progress(*question, at);
  }
  m_run.SetCurQuestion(static_cast<int>(position));
  DisplayQuestion(m_run.CurQuestion());
}

void Quiz::InitTestEvents() {
  RaiseEvent(orvane::TriggerEvent::TestStart);
}

void Quiz::OfferResume() {
  hide();
  const PromptAnswer answer = m_session.Prompts().AskYesNo(
      "A session exists for this test. Would you like to resume your last session?",
      "Resume Session?", PromptIcon::Information);
  if (m_unloaded) return;
  if (answer == PromptAnswer::Yes) {
    m_engine.SetTriggersActive(false);
    CancelTransmission();
    m_session.SendData(orvane::kGetSessionCommand, "", "");
    return;
  }
  show();
  InitTestFinal();
}

void Quiz::InitSession(const std::string& sessionData) {
  orvane::SessionData session = orvane::SessionData::Parse(sessionData);
  if (session.curQuestion.empty()) {
    show();
    InitTestFinal();
    return;
  }
  const orvane::SavedClocks clocks = orvane::TakeSavedClocks(session.variables);
  for (const orvane::SessionVariable& variable : session.variables) {
    try {
      m_engine.Variables().SetVariableValue(variable.name, variable.value);
    } catch (const orvane::ScriptError&) {
      // A variable this version of the test no longer defines has nothing to restore.
    }
  }
  const std::optional<long long> position = orvane::ApplySession(m_run.QuizDat(), session);
  m_reports.QuestionOrder(m_run.QuizDat().QuestionOrder());
  m_run.SetCurQuestion(static_cast<int>(position.value_or(1)));
  // The clock goes on with what was left when the session was saved, not with a fresh limit.
  if (clocks.timeLeft) {
    m_clock->Start(*clocks.timeLeft);
  } else if (m_run.Settings().TimeLimit > 0) {
    m_clock->Start(m_run.Settings().TimeLimit);
  }
  DisplayQuestion(m_run.CurQuestion());
  m_engine.StartElapsedClock(clocks.elapsed.value_or(0));
  OfferJournal();
}

}  // namespace orvane::client
