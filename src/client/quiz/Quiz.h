#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/quiz/Countdown.h"
#include "core/quiz/Questions.h"
#include "core/quiz/TestSettings.h"
#include "core/script/ScriptEngine.h"
#include "core/script/ScriptHost.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane::client {

class HtmlView;
class QuestionPicture;
class SignIn;
class dlgCustomForm;

/// The test window: one question at a time, the answer controls for its type, Next / Previous /
/// Skip, the time limit, scoring, sessions and the picture beside the question. Every change is
/// reported to the server as it happens. While open the window is the host of the run's one
/// script engine: what scripts do to the test reaches these controls.
class Quiz : public QMainWindow, public orvane::ScriptHost {
  Q_OBJECT

 public:
  /// Loads the window (not shown): an empty test, the HTML view blank, TestOpen set.
  explicit Quiz(SignIn& signIn);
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
  const std::string& TestID() const { return m_testId; }
  const orvane::TestSettings& Settings() const { return m_settings; }

  // ScriptHost.
  orvane::Questions& QuizDat() override { return m_quizDat; }
  std::shared_ptr<orvane::Question> CurQ() override { return m_curQ; }
  int CurQuestion() override { return m_curQuestion; }
  void SetCurQuestion(int position) override { m_curQuestion = position; }
  void DisplayQuestion(int qnumb) override;
  void ClearOptions() override;
  int MustAnswer() override { return m_settings.MustAnswer; }
  void SetMustAnswer(int count) override;
  int TimeLimit() override { return m_settings.TimeLimit; }
  void SetTimeLimit(int seconds) override;
  void SetLimitLabel(const std::string& seconds) override;
  void StartLimitTimer() override;
  void ScoreIt() override;
  void SetCustomScore(const std::string& score) override;
  void RemoveAuthorization() override;
  void CloseTestWindow() override;
  void SaveSessionAndClose() override;
  void SetButtonEnabled(orvane::TestButton button, bool enabled) override;
  void SetButtonVisible(orvane::TestButton button, bool visible) override;
  void ShowCustomButton(int number, const std::string& caption) override;
  std::string StatusCaption() override;
  void SetStatusCaption(const std::string& caption) override;
  void ShowMessage(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  void RetrieveImage(const std::string& fileName) override;
  void ShowCustomDialog(const orvane::CustomDialog& dialog) override;
  void HideCustomDialog(const orvane::CustomDialog& dialog) override;
  void CustomDialogChanged(const orvane::CustomDialog& dialog) override;
  bool ReceivingData() override;
  void CancelTransmission() override;
  void SendData(const std::string& command, const std::string& parameter,
                const std::string& data) override;
  std::string Username() override;
  std::string UserGroup() override;
  std::string NTUserName() override;
  std::string NTComputerName() override;
  // Chat windows come with the chat channels; until then no channel is open.
  bool IsChannelOpen(const std::string& channel) override;
  void FocusChatChannel(const std::string& channel) override;
  void OpenChatChannel(const std::string& channel) override;
  void CloseChatChannel(const std::string& channel) override;
  void AddChat(const std::string& channel, const std::string& sender,
               const std::string& text) override;

 protected:
  /// Form_Unload: whatever closes the window, the test list comes back. The user closing it
  /// by hand is asked first, since the attempt is not scored.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void SetStatementNarrow(bool withPicture);
  void ApplyLoadedSettings(bool hidePrevious, bool showSaveSession);
  void FillCheckList(const orvane::Question& question);
  void OptionClicked(int number);
  void CheckListClicked(QTreeWidgetItem* item);
  void TypedAnswerChanged(bool multiLine);
  void NextClick();
  void PreviousClick();
  void SkipClick();
  /// "&Save Session": the window hides until the server confirms.
  void SaveSession();
  /// Reports the clocks as session variables, so a resumed session goes on with them.
  void ReportClocks();
  void Helpdesk();
  void LimitTimerTick();
  /// Starts the countdown from what is left, shown in the status bar.
  void StartCountdown(long long seconds);
  /// Shows what is left of the limit, in the warning colour for the last minute.
  void ShowTimeLeft(long long seconds);
  /// Asks whether to give up the attempt; true when the user agrees.
  bool ConfirmClose();
  void AnswerFillTimerTick();
  void CancelRunningTransfer();
  void SendTestState(const std::string& param);
  /// Raises a script event unless the window has already closed.
  void RaiseEvent(int kind, const std::string& name = {}, const std::string& value = {});
  QPushButton* Button(orvane::TestButton button) const;
  dlgCustomForm& DialogWindow(const orvane::CustomDialog& dialog);

  SignIn& m_signIn;
  orvane::ScriptEngine& m_engine;
  orvane::Questions m_quizDat;
  std::shared_ptr<orvane::Question> m_curQ;
  orvane::TestSettings m_settings;
  std::string m_testId;
  int m_curQuestion = 0;
  bool m_sendQuestionUpdates = true;
  bool m_nextClicked = false;
  bool m_scoreSubmitted = false;
  bool m_useStandardScore = true;
  std::string m_customScore;
  bool m_scoring = false;
  bool m_unloaded = false;

  QTimer m_limitTimer;
  orvane::Countdown m_countdown;
  QTimer m_answerFillTimer;
  std::unique_ptr<QuestionPicture> m_picture;
  std::map<int, QPointer<dlgCustomForm>> m_dialogs;

  QGroupBox* m_qFrame = nullptr;
  QLabel* m_questionText = nullptr;
  HtmlView* m_wb = nullptr;
  QLabel* m_qImage = nullptr;
  QGroupBox* m_oFrame = nullptr;
  std::array<QRadioButton*, 5> m_options{};
  QGroupBox* m_cFrame = nullptr;
  QTreeWidget* m_checkboxOpt = nullptr;
  QGroupBox* m_frame1 = nullptr;
  QLineEdit* m_answerFill = nullptr;
  QPlainTextEdit* m_answerFillM = nullptr;
  QPushButton* m_previousQ = nullptr;
  QPushButton* m_skipQ = nullptr;
  QPushButton* m_nextQ = nullptr;
  QPushButton* m_customBtn1 = nullptr;
  QPushButton* m_customBtn2 = nullptr;
  QLabel* m_statusPanel1 = nullptr;
  QLabel* m_statusPanel2 = nullptr;
  QLabel* m_limitLabel = nullptr;
  QLabel* m_timeLeft = nullptr;
  QAction* m_saveSession = nullptr;
  QAction* m_chat = nullptr;
  QAction* m_viewImage = nullptr;
};

}  // namespace orvane::client
