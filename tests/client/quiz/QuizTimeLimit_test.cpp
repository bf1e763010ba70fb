// The time limit as a student sees it: it starts with the first question, stays in view, keeps
// what was left across a saved session, and scripts read the real time however long a box stays
// open.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <string>
#include <vector>

#include "client/quiz/Quiz.h"
#include "client/signin/SignIn.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/TestDocumentBuilder.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::QuestionRecord;
using support::TestDocument;
using support::WaitUntil;

// caption|mode|limit|previous|feedback|must answer|once only||sessions|report|randomize
std::string Header(int limitSeconds) {
  return "Numbers|0|" + std::to_string(limitSeconds) + "|True|False|0|False||True|False|False";
}

const QuestionRecord kAddition{"q1", "2 + 2?", "1", "1", {"4", "5"}};
const QuestionRecord kCapital{"q2", "Capital of France?", "", "1", {"Paris;1"}, "3"};

/// Lets real time pass while a box is open, as a student reading it would.
void HoldFor(int milliseconds) {
  WaitUntil([] { return false; }, milliseconds);
}

class QuizTimeLimitTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  Quiz* Window() { return m_quiz.Window(); }
  QLabel* TimeLeft() { return Window()->findChild<QLabel*>("TimeLeft"); }
  support::ScriptedPrompter& Prompts() { return m_quiz.SignIn().Prompts(); }
  std::string Document(int limitSeconds, const std::vector<std::string>& triggers = {}) {
    return TestDocument(Header(limitSeconds), "T1", {kAddition, kCapital}, triggers);
  }
  /// Opens the test with a saved session and resumes it with this session text.
  bool Resume(int limitSeconds, const std::string& session) {
    // The limit's box comes first, then the question whether to resume.
    Prompts().QueueAnswer(PromptAnswer::Ok);
    Prompts().QueueAnswer(PromptAnswer::Yes);
    if (!m_quiz.Open(Document(limitSeconds), "1")) return false;
    if (!WaitUntil([&] { return m_quiz.Server().CountOf("GetSession") > 0; })) return false;
    m_quiz.Server().Send({"SessionData", "", session, ""});
    return WaitUntil([&] { return Window() != nullptr && Window()->isVisible(); });
  }

  support::QuizHarness m_quiz;
};

struct ClockCase {
  int limitSeconds;
  bool shown;
  const char* text;
  bool warning;
};

class VisibleClockTest : public QuizTimeLimitTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(VisibleClockTest, TheTimeLeftIsInViewWhileALimitRuns) {
  ASSERT_TRUE(m_quiz.Open(Document(GetParam().limitSeconds)));
  EXPECT_EQ(TimeLeft()->isVisibleTo(Window()), GetParam().shown);
  if (!GetParam().shown) return;
  EXPECT_EQ(TimeLeft()->text(), GetParam().text);
  EXPECT_EQ(TimeLeft()->styleSheet().contains("color"), GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(Limits, VisibleClockTest,
                         testing::Values(ClockCase{0, false, "", false},
                                         ClockCase{600, true, "Time left: 10:00", false},
                                         ClockCase{45, true, "Time left: 0:45", true}));

// A 2 s limit must not run out while the student still decides whether to resume.
TEST_F(QuizTimeLimitTest, TheCountdownStartsWithTheFirstQuestionNotDuringTheResumeQuestion) {
  Prompts().WhileShowing([](const Prompt& prompt) {
    if (prompt.title == "Resume Session?") HoldFor(2500);
  });
  ASSERT_TRUE(m_quiz.Open(Document(2), "1"));  // the scripted answer is No: start afresh
  ASSERT_TRUE(WaitUntil([&] { return Window() != nullptr && Window()->isVisible(); }));
  EXPECT_FALSE(
      m_quiz.SignIn().Showed("Your time is up and your current answers will now be scored."));
  EXPECT_EQ(support::QuizDriver(*Window()).FrameCaption(), "Question: 1 of 2");
  EXPECT_TRUE(TimeLeft()->text().startsWith("Time left: 0:0")) << TimeLeft()->text().toStdString();
  // It does run out two seconds later.
  EXPECT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
}

TEST_F(QuizTimeLimitTest, SavingKeepsTheTimeLeftAndResumingGoesOnFromIt) {
  ASSERT_TRUE(m_quiz.Open(Document(600)));
  m_quiz.Mark();
  Window()->findChild<QAction*>("mnuSaveSession")->trigger();
  ASSERT_TRUE(m_quiz.WaitForSent(3));
  const std::vector<std::string> sent = m_quiz.Sent();
  const std::string timeLeftReport = "Session->VariableChange|{TIMELEFT}|";
  ASSERT_EQ(sent[0].rfind(timeLeftReport, 0), 0u) << sent[0];
  const int saved = std::stoi(sent[0].substr(timeLeftReport.size()));
  EXPECT_LE(saved, 600);
  EXPECT_GE(saved, 590);
  EXPECT_EQ(sent[1].rfind("Session->VariableChange|{ELAPSED}|", 0), 0u) << sent[1];
  EXPECT_EQ(sent[2], "Session->Save||");
  m_quiz.Server().Send({"SessionSave->OK", "", "", ""});
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));

  // The server brings the clocks back among the session's variables; one the test no longer
  // defines is left alone.
  ASSERT_TRUE(Resume(600,
                     "CurQuestion=q2\r\n|:|{TIMELEFT}=42|:|{ELAPSED}=558|:|gone=1\r\n"
                     "\r\n1|4|q1|False\r\n"));
  EXPECT_EQ(TimeLeft()->text(), "Time left: 0:42");
  EXPECT_TRUE(TimeLeft()->isVisibleTo(Window()));
  EXPECT_EQ(Window()->findChild<QLabel*>("LimitLabel")->text(), "42");
}

TEST_F(QuizTimeLimitTest, AResumedSessionWithoutSavedTimeStartsTheLimitAfresh) {
  ASSERT_TRUE(Resume(300, "CurQuestion=q1\r\n|:|\r\n\r\n"));
  EXPECT_EQ(TimeLeft()->text(), "Time left: 5:00");
}

// A box opened by an elapsed-time trigger holds its timer's ticks back; the script still reads
// the time that has really passed.
TEST_F(QuizTimeLimitTest, ScriptsReadTheRealElapsedTimeAfterALongBox) {
  const std::string trigger =
      "{TRIGGER}|:|Hold|:||:|1|:|e;2;TimerEllapsed(1)|:||:|a;0;DispMessage(hold)|a;0;SBCaption("
      "TimeEllapsed())|:|";
  Prompts().WhileShowing([](const Prompt& prompt) {
    if (prompt.text == "hold") HoldFor(2500);
  });
  ASSERT_TRUE(m_quiz.Open(Document(0, {trigger})));
  QLabel* status = Window()->findChild<QLabel*>("SBPanel1");
  ASSERT_TRUE(WaitUntil([&] { return !status->text().isEmpty(); }, 8000));
  EXPECT_GE(status->text().toInt(), 3) << status->text().toStdString();
}

}  // namespace
}  // namespace orvane::client
