#include "client/quiz/Quiz.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include "client/platform/HtmlView.h"
#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/quiz/AnswerControls.h"
#include "client/quiz/QuestionNavigator.h"
#include "client/quiz/QuestionPicture.h"
#include "client/quiz/QuizClock.h"
#include "client/quiz/QuizDisplayChoices.h"
#include "client/quiz/QuizScriptHost.h"
#include "client/quiz/TestWindowSize.h"
#include "client/session/ClientSession.h"
#include "core/quiz/Navigation.h"
#include "core/quiz/Navigator.h"
#include "core/quiz/QuizTexts.h"
#include "core/quiz/ScoreSummary.h"
#include "core/quiz/TestState.h"
#include "core/quiz/TimeLimit.h"
#include "core/script/TriggerEvent.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// A session save the server has not confirmed after this long is reported to the student.
constexpr int kSaveAnswerWaitMs = 15000;

QSize AvailableRoom(const QScreen* screen) {
  return screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
}

}  // namespace

Quiz::Quiz(ClientSession& session, QuizChat& chat)
    : QMainWindow(nullptr, Qt::Window),
      m_session(session),
      m_engine(session.Engine()),
      m_form(*this),
      m_host(std::make_unique<QuizScriptHost>(*this, m_run, m_form, session, m_engine, chat)),
      m_answerFillTimer(this),
      m_saveWait(this) {
  setObjectName("Quiz");
  setAttribute(Qt::WA_DeleteOnClose);
  // It opens at a size that fits the screen and may be resized or maximised.
  setMinimumSize(TestWindowMinimumSize(AvailableRoom(screen())));
  resize(TestWindowSize(AvailableRoom(screen())));
  ConnectControls();
  KeepDisplayChoices(m_form, m_session, this);
  m_saveWait.setObjectName("SaveWait");
  m_saveWait.setSingleShot(true);
  m_saveWait.setInterval(kSaveAnswerWaitMs);
  connect(&m_saveWait, &QTimer::timeout, this, &Quiz::SaveNotAnswered);

  m_clock = new QuizClock(m_session.Loop(), *m_form.timeLeft, *m_form.limitLabel, this);
  connect(m_clock, &QuizClock::TimeUp, this, [this] {
    m_session.Prompts().Inform(orvane::kTimeUpMessage);
    ScoreIt();
  });
  m_answerFillTimer.setObjectName("AnswerFillTimer");
  m_answerFillTimer.setInterval(1000);
  connect(&m_answerFillTimer, &QTimer::timeout, this, &Quiz::AnswerFillTimerTick);

  m_picture = std::make_unique<QuestionPicture>(
      m_session, m_session.PictureFolder(),
      QuestionPicture::Controls{
          m_form.qImage, m_form.pictureProgress, m_form.viewImage, m_form.statusPanel2,
          [this](bool withPicture) { m_form.SetStatementNarrow(withPicture); }});

  // The controls are built; the window now readies itself: the test named by "-launch" is no
  // longer awaited, the page is blank, the scripts reach this window and no picture shows.
  m_session.State().AutoLoadTest.clear();
  BlankHtml();
  m_engine.TestWindowOpened(*m_host);
  m_picture->NoImage();
}

Quiz::~Quiz() {
  // A window deleted without its closing steps (the program ending) still lets go of the engine.
  if (!m_unloaded) m_engine.TestWindowClosed(*m_host);
}

void Quiz::ConnectControls() {
  connect(m_form.wb, &HtmlView::CodeLinkClicked, this, [this](const QString& link) {
    RaiseEvent(orvane::TriggerEvent::HtmlLinkClicked, "Link", ToWire(link));
  });
  for (int index = 0; index < 5; ++index) {
    connect(m_form.options[index], &QRadioButton::clicked, this,
            [this, index] { OptionClicked(index + 1); });
  }
  connect(m_form.checkboxOpt, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { CheckListClicked(item); });
  connect(m_form.answerFill, &QLineEdit::textChanged, this, [this] { TypedAnswerChanged(false); });
  connect(m_form.answerFillM, &QPlainTextEdit::textChanged, this,
          [this] { TypedAnswerChanged(true); });
  connect(m_form.nextQ, &QPushButton::clicked, this, &Quiz::NextClick);
  connect(m_form.previousQ, &QPushButton::clicked, this, &Quiz::PreviousClick);
  connect(m_form.skipQ, &QPushButton::clicked, this, &Quiz::SkipClick);
  connect(m_form.customBtn1, &QPushButton::clicked, this,
          [this] { m_engine.CustomButtonClicked(1); });
  connect(m_form.customBtn2, &QPushButton::clicked, this,
          [this] { m_engine.CustomButtonClicked(2); });
  connect(m_form.saveSession, &QAction::triggered, this, &Quiz::SaveSession);
  connect(m_form.closeItem, &QAction::triggered, this, [this] {
    if (ConfirmClose()) CloseGivingUp();
  });
  connect(m_form.helpdesk, &QAction::triggered, this, &Quiz::Helpdesk);
  connect(m_form.chat, &QAction::triggered, this, &Quiz::ChatRequested);
  connect(m_form.navigator, &QuestionNavigator::PositionClicked, this, &Quiz::GoToPosition);
  connect(m_form.flagQ, &QPushButton::toggled, this, &Quiz::FlagToggled);
  // Space checks the current entry of the check list, as a click does.
  m_form.checkboxOpt->installEventFilter(this);
}

// Showing a question.

void Quiz::DisplayQuestion(int qnumb) {
  const std::shared_ptr<orvane::Question> question = m_run.QuizDat().Item(qnumb);
  // A script may name a position the test does not have; the question on screen stays.
  if (!question) return;
  m_curQ = question;
  const long long count = static_cast<long long>(m_run.QuizDat().Count());
  m_form.previousQ->setEnabled(qnumb > 1 && m_run.Settings().AllowPrevious);
  m_sendQuestionUpdates = false;
  m_form.qFrame->setTitle(FromWire(orvane::QuestionFrameCaption(qnumb, count)));
  m_form.SetNextCaption(
      FromWire(orvane::NextButtonCaption(qnumb, count, m_run.Settings().DisplayCorrectAnswer)));
  m_form.questionText->setText(FromWire(question->Statement()));
  if (question->DispInHTML() == 1) WriteHtml(question->Statement());
  m_answers.ShowOptions(*question);
  m_form.nextQ->setEnabled(false);
  ClearOptions();
  m_answers.ShowAnswer(*question);
  // A check-all question may be passed with nothing checked.
  if (question->Qtype() == orvane::Question::kCheckAll) m_form.nextQ->setEnabled(true);
  ShowQuestionType();
  const int chosen = question->CurrentAnswer();
  if (chosen >= 1 && chosen <= 5) {
    m_form.options[chosen - 1]->setChecked(true);
    OptionClicked(chosen);
    m_form.nextQ->setEnabled(true);
  }
  // A typed answer given before may be passed on without typing it again.
  if ((question->Qtype() == orvane::Question::kTypedAnswer ||
       question->Qtype() == orvane::Question::kEssay) &&
      !question->CurrentAnswer2().empty()) {
    m_form.nextQ->setEnabled(true);
  }
  // A page without an answer box is read, not answered: Next moves on from it.
  if (!question->HasAnswerControls()) m_form.nextQ->setEnabled(true);
  m_sendQuestionUpdates = true;
  SendQuestionInfo();
  RaiseEvent(orvane::TriggerEvent::QuestionChanges, "CurQuestion", question->UniqID());
  RaiseEvent(orvane::TriggerEvent::DisplayingQuestion, "CurQuestion", question->UniqID());
  m_picture->NoImage();
  if (!question->ImageFile().empty()) RetrieveImage(question->ImageFile());
  const QSignalBlocker blockFlag(m_form.flagQ);
  m_form.flagQ->setChecked(m_flagged.count(qnumb) > 0);
  RefreshNavigator();
  FocusFirstAnswerControl();
}

void Quiz::RefreshNavigator() {
  const orvane::Questions& questions = m_run.QuizDat();
  m_form.navigator->SetCells(orvane::NavigatorCells(questions, m_run.CurQuestion(), m_flagged));
  const orvane::AnswerTally tally = orvane::CountAnswers(questions);
  m_form.progress->setRange(0, static_cast<int>(tally.answerable));
  m_form.progress->setValue(static_cast<int>(tally.answered));
}

void Quiz::FocusFirstAnswerControl() {
  // After a move the keyboard is on the answer, never on a button that Space would press.
  QWidget* first = m_form.FirstAnswerControl();
  if (first == nullptr) first = m_form.nextQ->isEnabled() ? m_form.nextQ : m_form.skipQ;
  if (first == m_form.checkboxOpt && m_form.checkboxOpt->currentItem() == nullptr &&
      m_form.checkboxOpt->topLevelItemCount() > 0) {
    m_form.checkboxOpt->setCurrentItem(m_form.checkboxOpt->topLevelItem(0));
  }
  first->setFocus(Qt::OtherFocusReason);
}

void Quiz::FlagToggled(bool flagged) {
  if (flagged) {
    m_flagged.insert(m_run.CurQuestion());
  } else {
    m_flagged.erase(m_run.CurQuestion());
  }
  RefreshNavigator();
}

void Quiz::GoToPosition(long long target) {
  const bool canGoBack = m_form.previousQ->isVisibleTo(this) && m_form.previousQ->isEnabled();
  const bool canSkip = m_form.skipQ->isVisibleTo(this) && m_form.skipQ->isEnabled();
  const orvane::NavigatorMove move =
      orvane::MoveToPosition(m_run.CurQuestion(), target,
                             static_cast<long long>(m_run.QuizDat().Count()), canGoBack, canSkip);
  if (move.direction == orvane::NavigatorMove::Direction::None) return;
  // A jump goes straight there: the questions passed keep their answers and skip marks, and the
  // server hears the question left and the one shown, as after any move.
  CancelRunningTransfer();
  m_engine.SetRuntimeValue("ButtonClicked", "Navigator");
  SendQuestionInfo();
  m_run.SetCurQuestion(static_cast<int>(target));
  DisplayQuestion(m_run.CurQuestion());
  RaiseEvent(orvane::TriggerEvent::ButtonClicked, "ButtonClicked", "Navigator");
}

void Quiz::ShowQuestionType() {
  if (!m_answers.ShowFrames(m_curQ.get())) {
    m_session.Prompts().Inform(FromWire(orvane::QuestionTypeError(m_curQ->Qtype())));
  }
  if (!m_curQ) return;
  if (m_curQ->Qtype() == orvane::Question::kTypedAnswer) TypedAnswerChanged(false);
  if (m_curQ->Qtype() == orvane::Question::kEssay) TypedAnswerChanged(true);
}

void Quiz::ClearOptions() {
  m_answers.ClearOptions();
}

void Quiz::WriteHtml(const std::string& html) {
  m_form.wb->WriteHtml(FromWire(html));
}

void Quiz::BlankHtml() {
  m_form.wb->BlankHtml();
}

// Answers.

void Quiz::RecordAnswer() {
  if (!m_curQ) return;
  m_answers.Read(*m_curQ);
  RefreshNavigator();
}

void Quiz::OptionClicked(int number) {
  m_form.nextQ->setEnabled(true);
  RecordAnswer();
  if (m_curQ)
    RaiseEvent(orvane::TriggerEvent::OptionSelected, "OptionClicked",
               m_curQ->OptionByNumber(number));
  SendQuestionInfo();
}

void Quiz::CheckListClicked(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  AnswerControls::Toggle(*item);
  RecordAnswer();
  RaiseEvent(orvane::TriggerEvent::OptionSelected, "OptionClicked", ToWire(item->text(0)));
  SendQuestionInfo();
}

void Quiz::TypedAnswerChanged(bool multiLine) {
  RecordAnswer();
  if (!m_sendQuestionUpdates) return;
  const bool empty =
      multiLine ? m_form.answerFillM->toPlainText().isEmpty() : m_form.answerFill->text().isEmpty();
  m_form.nextQ->setEnabled(!empty);
  m_answerFillTimer.start();
}

void Quiz::AnswerFillTimerTick() {
  m_answerFillTimer.stop();
  SendQuestionInfo();
}

void Quiz::CheckAnswer() {
  RecordAnswer();
  if (!m_curQ) return;
  // Passing a check-all question with Next answers it, even with nothing ticked.
  if (m_run.NextClicked() && m_curQ->Qtype() == orvane::Question::kCheckAll) {
    m_curQ->SetPassedWithNext(true);
  }
  // A skipped question answered on the way round is skipped no longer.
  if (m_curQ->Skipped() && m_curQ->IsAnswered()) m_curQ->SetSkipped(false);
  RefreshNavigator();
  const bool correct = m_curQ->IsCorrect();
  m_reports.TestState(orvane::TestState::Checked(correct, m_run.CurQuestion()).Param());
  if (m_run.Settings().DisplayCorrectAnswer) {
    m_session.Prompts().Inform(FromWire(orvane::AnswerFeedback(*m_curQ)));
  }
}

void Quiz::SendQuestionInfo() {
  if (!m_sendQuestionUpdates || !m_curQ) return;
  m_reports.Progress(*m_curQ, m_run.CurQuestion());
}

// Moving.

void Quiz::NextQuestion() {
  const bool scoresNow = m_run.ScoresOnNext();
  CheckMustAnswerQty();
  // Back to the test from the finishing box leaves the student where he is.
  if (scoresNow || m_run.Scoring() || m_unloaded) return;
  if (m_run.OnLastPosition()) {
    // Next on the last question cannot score yet: the student is told what is still open.
    if (m_run.NextClicked()) m_session.Prompts().Inform(FromWire(m_run.NotEnoughAnsweredText()));
    return;
  }
  m_run.SetCurQuestion(m_run.ForwardPosition());
  DisplayQuestion(m_run.CurQuestion());
}

void Quiz::CheckMustAnswerQty() {
  if (m_run.ScoresOnNext() && ConfirmSubmit()) ScoreIt();
}

bool Quiz::ConfirmSubmit() {
  return m_session.Prompts().AskSubmitOrReturn(
             FromWire(orvane::FinishQuestion(m_run.QuizDat(), m_flagged)), "Finish the Test") ==
         PromptAnswer::Yes;
}

void Quiz::CancelRunningTransfer() {
  if (m_session.State().ReceivingData) CancelTransmission();
}

void Quiz::NextClick() {
  CancelRunningTransfer();
  m_run.SetNextClicked(true);
  m_engine.SetRuntimeValue("ButtonClicked", "Next");
  CheckAnswer();
  SendQuestionInfo();
  NextQuestion();
  m_run.SetNextClicked(false);
  RaiseEvent(orvane::TriggerEvent::ButtonClicked, "ButtonClicked", "Next");
}

void Quiz::PreviousClick() {
  CancelRunningTransfer();
  m_engine.SetRuntimeValue("ButtonClicked", "Previous");
  if (m_run.CurQuestion() <= 1) {
    m_form.previousQ->setEnabled(false);
    return;
  }
  CheckAnswer();
  SendQuestionInfo();
  m_run.SetCurQuestion(m_run.BackPosition());
  DisplayQuestion(m_run.CurQuestion());
  RaiseEvent(orvane::TriggerEvent::ButtonClicked, "ButtonClicked", "Previous");
}

void Quiz::SkipClick() {
  CancelRunningTransfer();
  m_engine.SetRuntimeValue("ButtonClicked", "Skip");
  if (m_curQ) m_curQ->SetSkipped(true);
  RefreshNavigator();
  SendQuestionInfo();
  m_reports.TestState(orvane::TestState::Skip(m_run.CurQuestion()).Param());
  NextQuestion();
  RaiseEvent(orvane::TriggerEvent::ButtonClicked, "ButtonClicked", "Skip");
}

void Quiz::RaiseEvent(int kind, const std::string& name, const std::string& value) {
  if (m_unloaded) return;
  m_engine.RaiseTriggerEvent(kind, name, value);
}

// Scoring and the time limit.

void Quiz::ScoreIt() {
  // A test is scored once: the time running out while a scoring box is open changes nothing.
  if (m_unloaded || !m_run.BeginScoring()) return;
  setEnabled(false);
  m_clock->Stop();
  // A typed answer on screen not yet reported goes out first: the server counts the grade of
  // record from what it was told.
  const bool typing = m_curQ && (m_curQ->Qtype() == orvane::Question::kTypedAnswer ||
                                 m_curQ->Qtype() == orvane::Question::kEssay);
  if (typing && m_answerFillTimer.isActive()) AnswerFillTimerTick();
  RaiseEvent(orvane::TriggerEvent::TestFinished);
  m_reports.TestState(orvane::TestState::ViewingScore().Param());
  hide();
  const orvane::ScoreOutcome outcome = m_run.Outcome();
  if (!outcome.scored) {
    m_session.Prompts().Inform(FromWire(outcome.text));
  } else {
    m_session.State().ScoreAcknowledged = false;
    m_session.State().ScoredTestID = m_run.TestID();
    m_session.SendData(outcome.command, m_run.TestID(), outcome.data);
    emit ReportReady(outcome.text, m_run.QuizDat(), m_run.Settings().ShowReport);
    m_run.MarkScoreSubmitted();
    if (m_run.Settings().AllowOnceOnly) RemoveAuthorization();
  }
  close();
}

void Quiz::RemoveAuthorization() {
  m_session.SendData(orvane::kRemoveTestFromUserCommand, "", "");
  orvane::SessionState& session = m_session.State();
  m_session.Loop().RunUntil([&session] { return !session.WaitingForResponse; });
}

void Quiz::SetLimitLabel(const std::string& seconds) {
  m_clock->SetLimitLabel(seconds);
}

void Quiz::StartLimitTimer() {
  m_clock->StartLimitTimer();
}

// Sessions and menus.

void Quiz::DiscardJournal() {
  m_reports.DiscardJournal();
}

void Quiz::CloseGivingUp() {
  DiscardJournal();
  close();
}

void Quiz::SaveSession() {
  ReportClocks();
  m_session.SendData(orvane::kSessionSaveCommand, "", "");
  // The window waits, greyed, with "Saving..." in view, until the server confirms and it closes.
  setEnabled(false);
  m_form.savingNotice->show();
  m_saveWait.start();
}

void Quiz::SaveNotAnswered() {
  if (m_unloaded) return;
  m_form.savingNotice->hide();
  setEnabled(true);
  m_session.Prompts().Inform(
      "The server has not confirmed the save after 15 seconds. Nothing is lost: your answers are "
      "still here. You can go on with the test or try to save again.",
      "Saving", PromptIcon::Warning);
}

void Quiz::SaveSessionAndClose() {
  ReportClocks();
  m_session.SendData(orvane::kSessionSaveCommand, "", "");
  close();
}

void Quiz::ReportClocks() {
  m_reports.Clocks(m_clock->Remaining(), m_engine.ElapsedClockRunning()
                                             ? std::optional<long long>(m_engine.ElapsedSeconds())
                                             : std::nullopt);
}

void Quiz::Helpdesk() {
  m_session.SendData(orvane::kHelpDeskCommand, "", "");
  m_session.Prompts().Inform("You are now in the help desk que.");
}

bool Quiz::ConfirmClose() {
  const orvane::AnswerTally tally = orvane::CountAnswers(m_run.QuizDat());
  return m_session.Prompts().AskBeforeDiscarding(FromWire(orvane::CloseTestQuestion(
             static_cast<long long>(tally.answered), static_cast<long long>(tally.answerable)))) ==
         PromptAnswer::Yes;
}

void Quiz::closeEvent(QCloseEvent* event) {
  // The window's own close button is the user's doing; every other close is the program's.
  if (event->spontaneous() && !m_unloaded && !m_run.Scoring()) {
    if (!ConfirmClose()) {
      event->ignore();
      return;
    }
    DiscardJournal();
  }
  event->accept();
  if (m_unloaded) return;
  m_unloaded = true;
  m_engine.TestWindowClosed(*m_host);
  m_run.QuizDat().SetQuestionOrder("");
  m_clock->Stop();
  m_answerFillTimer.stop();
  m_saveWait.stop();
  m_host->HideDialogs();
  CancelRunningTransfer();
  emit Closed(m_run.ScoreSubmitted());
}

// Pictures.

void Quiz::RetrieveImage(const std::string& fileName) {
  m_picture->RetrieveImage(fileName);
}

void Quiz::ImageData(const std::string& param, const std::string& data) {
  m_picture->ImageData(param, data);
}

void Quiz::ImageErrorReceived(const std::string& name, const std::string& reason) {
  m_picture->ImageErrorReceived(name, reason);
}

void Quiz::ImageTransferCancelled() {
  m_picture->TransferCancelled();
}

void Quiz::CancelTransmission() {
  if (m_session.CancelTransmission()) m_picture->CancelSent();
}

void Quiz::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  // Enter presses the focused button; anywhere else it is Next, when Next can be pressed.
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  QPushButton* target = focused != nullptr ? focused : m_form.nextQ;
  if (target->isEnabled() && target->isVisibleTo(this)) target->click();
  event->accept();
}

bool Quiz::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_form.checkboxOpt && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    CheckListClicked(m_form.checkboxOpt->currentItem());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

orvane::ScriptHost& Quiz::ScriptHostAdapter() {
  return *m_host;
}

}  // namespace orvane::client
