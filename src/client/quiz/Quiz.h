#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "client/quiz/AnswerControls.h"
#include "client/quiz/QuizForm.h"
#include "client/quiz/QuizReports.h"
#include "client/quiz/TestWindowActions.h"
#include "core/quiz/Questions.h"
#include "core/quiz/TestRun.h"
#include "core/quiz/TestSettings.h"
#include "core/script/ScriptEngine.h"
#include "core/script/ScriptHost.h"

class QKeyEvent;
class QTreeWidgetItem;

namespace orvane::client {

class ClientSession;
class QuestionPicture;
class QuizChat;
class QuizClock;
class QuizScriptHost;

/// The window a student takes a test in: one question at a time, the answer controls for its
/// type, Next / Previous / Skip, the time limit, scoring, sessions and the picture beside the
/// question. Every change is reported to the server as it happens. While open, the window's
/// QuizScriptHost is the host of the run's one script engine; its controls are its QuizForm.
/// What follows its closing is the application's to decide, told through the signals.
///
/// Quiz.cpp keeps the test's behaviour; loading a document, resuming a session and offering the
/// answer journal are QuizLoading.cpp. The rules that need no widget are the core's (`TestRun`,
/// `Navigation`, the scoring), and a click in the question navigator is walked as that many
/// Previous or Skip moves, so the server and the scripts see nothing they would not see anyway.
class Quiz : public QMainWindow, public TestWindowActions {
  Q_OBJECT

 public:
  /// Loads the window (not shown): an empty test, the HTML view blank. The chat windows are
  /// those the scripts' chat actions reach.
  Quiz(ClientSession& session, QuizChat& chat);
  ~Quiz() override;

  // Loading and sessions, run by the dispatcher of server messages.
  /// Loads a test document; starts it at question 1 unless sessionExists is "1".
  void InitTest(const std::string& testData, const std::string& sessionExists);
  /// Shows the window and starts the test at its first question.
  void InitTestFinal();
  /// Raises the test-start event.
  void InitTestEvents();
  /// A saved session exists: asks whether to resume it and either asks the server for it or
  /// starts afresh.
  void OfferResume();
  /// Applies a saved session; one that names no question starts the test afresh.
  void InitSession(const std::string& sessionData);
  /// Whether the window has gone through its closing steps.
  bool Unloaded() const { return m_unloaded; }
  /// The server holds the answers now (a saved session): the local journal is not needed.
  void DiscardJournal();
  /// The window is waiting, greyed, for the server to confirm a save; false once it gave up
  /// waiting and the student went on.
  bool AwaitingSave() const { return m_saveWait.isActive(); }

  // Pictures, routed here by the dispatcher.
  void ImageData(const std::string& param, const std::string& data);
  void ImageErrorReceived(const std::string& name, const std::string& reason);
  void ImageTransferCancelled();

  // The window's own operations.
  void ShowQuestionType();
  void RecordAnswer();
  void CheckAnswer();
  void NextQuestion();
  void SendQuestionInfo();
  void CheckMustAnswerQty();
  void WriteHtml(const std::string& html);
  void BlankHtml();
  const std::string& TestID() const { return m_run.TestID(); }
  const orvane::TestSettings& Settings() const { return m_run.Settings(); }
  /// What the run's script engine reaches of this window while it is open.
  orvane::ScriptHost& ScriptHostAdapter();

  // What scripts do to the running test (through the adapter).
  std::shared_ptr<orvane::Question> CurQ() override { return m_curQ; }
  void DisplayQuestion(int qnumb) override;
  void ClearOptions() override;
  void SetLimitLabel(const std::string& seconds) override;
  void StartLimitTimer() override;
  void ScoreIt() override;
  void RemoveAuthorization() override;
  void CloseTestWindow() override { close(); }
  void SaveSessionAndClose() override;
  void RetrieveImage(const std::string& fileName) override;
  void CancelTransmission() override;

 signals:
  /// The closing steps have run; the score went to the server or the attempt was given up.
  void Closed(bool scoreSubmitted);
  /// "&Chat": the user wants to enter a chat channel.
  void ChatRequested();
  /// The test had no questions; the window told the user and closed.
  void ClosedWithoutQuestions();
  /// The test was scored: the summary and, when listAnswers is set, an account of every answer.
  void ReportReady(const std::string& summary, const orvane::Questions& quizDat, bool listAnswers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Form_Unload: whatever closes the window, the test list comes back. The user closing it
  /// by hand is asked first, since the attempt is not scored.
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectControls();
  void ApplyLoadedSettings(bool hidePrevious, bool showSaveSession);
  void OptionClicked(int number);
  void CheckListClicked(QTreeWidgetItem* item);
  void TypedAnswerChanged(bool multiLine);
  void NextClick();
  void PreviousClick();
  void SkipClick();
  /// A navigator cell was clicked: the same moves Previous or Skip would make, one by one.
  void GoToPosition(long long target);
  void FlagToggled(bool flagged);
  /// The navigator cells and the answered progress for the questions as they stand.
  void RefreshNavigator();
  void FocusFirstAnswerControl();
  /// The finishing box: true when the student submits, false for back to the test.
  bool ConfirmSubmit();
  /// The server has not confirmed a session save in time.
  void SaveNotAnswered();
  /// Offers the answers an interrupted run left in the journal, once, on top of what shows.
  void OfferJournal();
  /// The student gave the attempt up: nothing of it is kept.
  void CloseGivingUp();
  /// "&Save Session": the window hides until the server confirms.
  void SaveSession();
  /// Reports the clocks as session variables, so a resumed session goes on with them.
  void ReportClocks();
  void Helpdesk();
  /// Asks whether to give up the attempt; true when the user agrees.
  bool ConfirmClose();
  void AnswerFillTimerTick();
  void CancelRunningTransfer();
  /// Raises a script event unless the window has already closed.
  void RaiseEvent(int kind, const std::string& name = {}, const std::string& value = {});

  ClientSession& m_session;
  orvane::ScriptEngine& m_engine;
  orvane::TestRun m_run;
  QuizReports m_reports{m_session};
  QuizForm m_form;
  AnswerControls m_answers{m_form};
  std::unique_ptr<QuizScriptHost> m_host;
  std::shared_ptr<orvane::Question> m_curQ;
  bool m_sendQuestionUpdates = true;
  bool m_unloaded = false;

  QuizClock* m_clock = nullptr;
  QTimer m_answerFillTimer;
  QTimer m_saveWait;
  /// What an earlier, interrupted run of this test left in the journal, until it is offered.
  std::optional<orvane::SessionData> m_journalFound;
  /// The positions flagged for review; kept in the window, never sent.
  std::set<long long> m_flagged;
  std::unique_ptr<QuestionPicture> m_picture;
};

}  // namespace orvane::client
