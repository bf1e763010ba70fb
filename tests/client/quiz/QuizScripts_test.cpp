// The demo's scripted test running in the real test window: its triggers reach the window's
// buttons, dialogs, status bar and messages, and the server's messages reach its triggers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <string>

#include "client/platform/HtmlView.h"
#include "client/quiz/Quiz.h"
#include "client/quiz/dlgCustomForm.h"
#include "core/util/TextUtil.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::WaitUntil;

std::string ScriptedDemoTest() {
  std::ifstream file(ORVANE_SOURCE_DIR "/demo/tests/scripted.txt", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // The hint button's rest is shortened so the test need not sit through it.
  std::string document = text.str();
  // The server sends documents with CR LF line ends, whatever the file has.
  orvane::ReplaceAll(document, "\r\n", "\n");
  orvane::ReplaceAll(document, "\n", "\r\n");
  orvane::ReplaceAll(document, "Wait(20000)", "Wait(300)");
  return document;
}

/// The first dialog window on screen, or null.
dlgCustomForm* ShownDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<dlgCustomForm*>(widget);
    if (dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

class QuizScriptsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  /// Opens the scripted test, answering the clock dialog it asks at the start with the button.
  bool OpenAnswering(int button) {
    // The dialog waits for its answer inside the test's start, so the answer comes from a timer.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&answer, button] {
      dlgCustomForm* dialog = ShownDialog();
      if (dialog == nullptr) return;
      answer.stop();
      dialog->findChild<QPushButton*>(QString("Button%1").arg(button))->click();
    });
    answer.start();
    return m_quiz.Open(ScriptedDemoTest()) && WaitUntil([&] { return !answer.isActive(); });
  }

  QString StatusCaption() { return m_quiz.Window()->findChild<QLabel*>("SBPanel1")->text(); }
  QPushButton* Button(const char* name) { return m_quiz.Window()->findChild<QPushButton*>(name); }
  int VisibleOptions() {
    int visible = 0;
    for (QRadioButton* option : m_quiz.Window()->findChildren<QRadioButton*>()) {
      if (option->isVisibleTo(m_quiz.Window())) ++visible;
    }
    return visible;
  }
  bool Showed(const QString& text) { return m_quiz.SignIn().Showed(text); }

  support::QuizHarness m_quiz;
};

struct ClockCase {
  int button;
  const char* suffix;
};

class QuizClockTest : public QuizScriptsTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(QuizClockTest, TheDialogsAnswerPicksWhatThePeriodicTimerShows) {
  ASSERT_TRUE(OpenAnswering(GetParam().button));
  ASSERT_TRUE(WaitUntil([&] { return StatusCaption().endsWith(GetParam().suffix); }, 3000))
      << StatusCaption().toStdString();
  EXPECT_EQ(ShownDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothAnswers, QuizClockTest,
                         testing::Values(ClockCase{1, " s elapsed"}, ClockCase{2, " s left"}));

TEST_F(QuizScriptsTest, AScriptStoppedForTooMuchWorkSaysSoAndTheTestGoesOn) {
  // A start trigger looping over a long text far longer than any test needs.
  const std::string loop = "Loop;0;ForA(1,32767,SBCaption%61Concatenate%61" +
                           std::string(1600, 'x') + "%70ForLoopIntA%61%60%60%60)";
  ASSERT_TRUE(
      m_quiz.Open("{HEADER}|Runaway\r\n"
                  "q1|Still here?|1|1|1||Yes|No||||0|0|0|\r\n"
                  "{TRIGGER}|:|Runaway|:||:|1,1|:|Test starts;0;|:||:|" +
                  loop + "|:|\r\n"));
  EXPECT_EQ(StatusCaption(), "The scripts of this event did too much work and were stopped.");
  EXPECT_EQ(VisibleOptions(), 2);
}

TEST_F(QuizScriptsTest, ACustomButtonJumpsToTheReadingPassage) {
  ASSERT_TRUE(OpenAnswering(1));
  ASSERT_TRUE(Button("CustomBtn1")->isVisibleTo(m_quiz.Window()));
  EXPECT_EQ(Button("CustomBtn1")->text(), "Reading text");
  EXPECT_EQ(Button("CustomBtn2")->text(), "Hint");
  Button("CustomBtn1")->click();
  EXPECT_EQ(m_quiz.Driver().FrameCaption(), "Question: 2 of 5");
  EXPECT_TRUE(m_quiz.Window()->findChild<HtmlView*>("WB")->isVisibleTo(m_quiz.Window()));
}

TEST_F(QuizScriptsTest, TheCodeLinkOfThePassageRunsItsTrigger) {
  ASSERT_TRUE(OpenAnswering(1));
  Button("CustomBtn1")->click();
  auto* page = m_quiz.Window()->findChild<HtmlView*>("WB");
  const QString before = page->toHtml();
  page->Navigate("code:condense");
  EXPECT_TRUE(
      Showed("To condense is to turn from a gas into a liquid, as steam does on a cold window."));
  EXPECT_EQ(page->toHtml(), before);
}

TEST_F(QuizScriptsTest, TheHintWaitsWhileTheLaterTriggersRun) {
  ASSERT_TRUE(OpenAnswering(1));
  ASSERT_EQ(VisibleOptions(), 4);
  bool disabledDuringTheRest = false;
  int optionsDuringTheRest = 0;
  QTimer::singleShot(150, [&] {
    disabledDuringTheRest = !Button("CustomBtn2")->isEnabled();
    optionsDuringTheRest = VisibleOptions();
  });
  // The click returns once the rest is over.
  Button("CustomBtn2")->click();
  EXPECT_TRUE(disabledDuringTheRest);
  EXPECT_EQ(optionsDuringTheRest, 3);
  EXPECT_TRUE(Button("CustomBtn2")->isEnabled());
  EXPECT_EQ(VisibleOptions(), 3);
  // The correct answer is never the option removed.
  EXPECT_TRUE(m_quiz.Driver().ChooseOption("Mercury"));

  // The count the hint kept is read when the test is scored.
  m_quiz.Window()->ScoreIt();
  EXPECT_TRUE(Showed("Hints used in this test - 1"));
}

struct MessageCase {
  const char* name;
  orvane::CommandMessage message;
};

class QuizMessageTest : public QuizScriptsTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(QuizMessageTest, AProctorsPauseReachesTheMessageTrigger) {
  ASSERT_TRUE(OpenAnswering(1));
  m_quiz.Server().Send(GetParam().message);
  const QString pause =
      "The proctor has paused the test. Put your pen down and click OK when the proctor says you "
      "may go on.";
  ASSERT_TRUE(WaitUntil([&] { return Showed(pause); }));
  // A notice a trigger answered is not shown as well.
  EXPECT_FALSE(Showed("Please pause now"));
}

INSTANTIATE_TEST_SUITE_P(
    SystemAndChat, QuizMessageTest,
    testing::Values(MessageCase{"SysMessage", {"SysMessage", "", "Please pause now", ""}},
                    MessageCase{"ChatData",
                                {"ChatData", "Hall.proctor.ann", "Please pause now", ""}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::client
