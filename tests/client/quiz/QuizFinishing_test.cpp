// What a student meets at the end of a test: every test can be finished and scored, the score
// is never above what was possible, closing by hand asks first, and a survey thanks instead of
// complaining.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "client/quiz/Quiz.h"
#include "client/quiz/TestReport.h"
#include "client/signin/SignIn.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/TestDocumentBuilder.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::QuestionRecord;
using support::QuizDriver;
using support::TestDocument;
using support::WaitUntil;

// caption|mode|limit|previous|feedback|must answer|once only||sessions|report|randomize
std::string Header(int limitSeconds = 0) {
  return "Numbers|0|" + std::to_string(limitSeconds) + "|True|False|0|False||True|False|False";
}

const QuestionRecord kAddition{"q1", "2 + 2?", "1", "1", {"4", "5"}};
const QuestionRecord kCapital{"q2", "Capital of France?", "", "2", {"Paris;2"}, "3"};
// The right answer is to tick nothing.
const QuestionRecord kInsects{"q3", "Which of these are insects?",    "",
                              "1",  {"Cat;1;False<FILL>Dog;1;False"}, "4"};
// An HTML page of a typed question: it shows no answer box.
const QuestionRecord kReadingPage{
    "q4", "<p>Read this before you go on.</p>", "", "1", {"x;1"}, "3", "", "1"};
const QuestionRecord kLikedIt{"s1", "Did you like the course?", "", "1", {"Yes", "No"}, "0", "1"};
const QuestionRecord kAgain{"s2", "Would you take it again?", "", "1", {"Yes", "No"}, "0", "1"};

class QuizFinishingTest : public testing::Test {
 public:
  bool Showed(const QString& text) { return m_quiz.SignIn().Showed(text); }

 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  Quiz* Window() { return m_quiz.Window(); }
  QuizDriver Driver() { return m_quiz.Driver(); }
  /// The report of the scored test, or empty when none is shown.
  QString ReportText() {
    if (!WaitUntil([&] { return Window() == nullptr; })) return {};
    TestReport* report = support::QuizHarness::OpenReport();
    return report == nullptr ? QString()
                             : report->findChild<QPlainTextEdit*>("Report")->toPlainText();
  }

  support::QuizHarness m_quiz;
};

struct FinishCase {
  const char* name;
  std::vector<QuestionRecord> records;
  /// What the student does, checking what he sees on the way; the last Next scores the test.
  std::function<void(QuizFinishingTest&, QuizDriver&)> steps;
  const char* summary;
};

class FinishTest : public QuizFinishingTest, public testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTest, TheStudentCanAlwaysGetTheTestScored) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", GetParam().records)));
  QuizDriver quiz = Driver();
  GetParam().steps(*this, quiz);
  EXPECT_TRUE(ReportText().startsWith(GetParam().summary)) << ReportText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishTest,
    testing::Values(
        FinishCase{"SkippedQuestionIsReachedAgain",
                   {kAddition, kCapital},
                   [](QuizFinishingTest& test, QuizDriver& quiz) {
                     quiz.Skip();
                     quiz.Type("paris");
                     quiz.Next();  // on the last question, with question 1 still open
                     EXPECT_TRUE(test.Showed(
                         "You have answered 1 of the 2 questions this test needs before it can "
                         "be scored.\r\nNot answered yet: question 1."));
                     EXPECT_EQ(quiz.FrameCaption(), "Question: 2 of 2");
                     quiz.Previous();
                     EXPECT_EQ(quiz.FrameCaption(), "Question: 1 of 2");
                     ASSERT_TRUE(quiz.ChooseOption("4"));
                     quiz.Next();  // now every question is answered: scored where it stands
                   },
                   "Results for test Numbers.\nQuestions: 2 / 2 Correct.\n"
                   "Weighted Total: 3 / 3\nPercentage: 100%  Grade: A+"},
        FinishCase{"CheckAllAnsweredByTickingNothing",
                   {kAddition, kInsects},
                   [](QuizFinishingTest&, QuizDriver& quiz) {
                     ASSERT_TRUE(quiz.ChooseOption("4"));
                     quiz.Next();
                     EXPECT_TRUE(quiz.NextEnabled());
                     quiz.Next();
                   },
                   "Results for test Numbers.\nQuestions: 2 / 2 Correct.\n"
                   "Weighted Total: 2 / 2\nPercentage: 100%  Grade: A+"},
        FinishCase{"HtmlPageWithoutAnswerBoxIsReadNotAnswered",
                   {kReadingPage, kAddition},
                   [](QuizFinishingTest&, QuizDriver& quiz) {
                     EXPECT_TRUE(quiz.NextEnabled());
                     quiz.Next();
                     ASSERT_TRUE(quiz.ChooseOption("5"));
                     quiz.Next();
                   },
                   "Results for test Numbers.\nQuestions: 0 / 1 Correct.\n"
                   "Weighted Total: 0 / 1\nPercentage: 0%  Grade: F"}),
    [](const testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

// Time runs out with a check-all question untouched: it earns nothing and adds no weight, so the
// grade is what the answered question earned, never above 100%.
TEST_F(QuizFinishingTest, ATimedOutTestNeverScoresAboveItsPossible) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(2), "T1", {kAddition, kInsects})));
  ASSERT_TRUE(Driver().ChooseOption("4"));
  const QString report = ReportText();
  EXPECT_TRUE(Showed("Your time is up and your current answers will now be scored."));
  EXPECT_TRUE(
      report.startsWith("Results for test Numbers.\nQuestions: 1 / 1 Correct.\n"
                        "Weighted Total: 1 / 1\nPercentage: 100%  Grade: A+"))
      << report.toStdString();
  // The score reaches the server after the window has gone; on a busy machine that takes a while.
  ASSERT_TRUE(WaitUntil([&] { return !m_quiz.Server().ReceivedWith("TestScore").empty(); }));
  EXPECT_EQ(m_quiz.Server().ReceivedWith("TestScore").back().RequestData, "1/1");
}

TEST_F(QuizFinishingTest, ClosingByHandAsksFirstAndScoresNothing) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", {kAddition, kCapital})));
  ASSERT_TRUE(Driver().ChooseOption("4"));
  QAction* close = Window()->findChild<QAction*>("mnuClose");
  close->trigger();  // the scripted answer to the question is No
  ASSERT_FALSE(m_quiz.SignIn().Prompts().Shown().empty());
  const Prompt asked = m_quiz.SignIn().Prompts().Shown().back();
  EXPECT_EQ(asked.text,
            "Close the test? Your answer to 1 of 2 questions is discarded and nothing is scored.");
  // Enter must not throw the attempt away.
  EXPECT_TRUE(asked.noByDefault);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());

  m_quiz.SignIn().Prompts().QueueAnswer(PromptAnswer::Yes);
  m_quiz.Mark();
  close->trigger();
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  ASSERT_TRUE(m_quiz.WaitForSent(1));
  EXPECT_EQ(m_quiz.Sent(), (std::vector<std::string>{"TestList|ann|"}));
}

TEST_F(QuizFinishingTest, ASurveyThanksTheStudentAndSendsNoScore) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", {kLikedIt, kAgain})));
  QuizDriver quiz = Driver();
  ASSERT_TRUE(quiz.ChooseOption("Yes"));
  quiz.Next();
  ASSERT_TRUE(quiz.ChooseOption("No"));
  m_quiz.Mark();
  quiz.Next();
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  EXPECT_TRUE(Showed("Thank you for completing Numbers. Your answers have been recorded."));
  EXPECT_FALSE(
      Showed("Results for test Numbers.\r\nTest not scored since no questions were "
             "answered!"));
  EXPECT_EQ(m_quiz.Server().CountOf("TestScore"), 0u);
  ASSERT_TRUE(WaitUntil([&] { return m_quiz.Server().CountOf("TestList") == 1; }));
}

TEST_F(QuizFinishingTest, CustomButtonsStandBetweenPreviousAndSkip) {
  ASSERT_TRUE(m_quiz.Open(TestDocument(Header(), "T1", {kAddition, kCapital})));
  Window()->ScriptHostAdapter().ShowCustomButton(1, "Hint");
  Window()->ScriptHostAdapter().ShowCustomButton(2, "Notes");
  support::ProcessPendingEvents();
  QuizDriver quiz = Driver();
  const int previous = quiz.Find<QPushButton>("PreviousQ")->x();
  const int first = quiz.Find<QPushButton>("CustomBtn1")->x();
  const int second = quiz.Find<QPushButton>("CustomBtn2")->x();
  const int skip = quiz.Find<QPushButton>("SkipQ")->x();
  EXPECT_LT(previous, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, skip);
}

}  // namespace
}  // namespace orvane::client
