/*
 * Checks the quiz's test report window. TestReportTest builds a five-question set through Add and
 * lets GenerateReport turn it into a TestReport. The tests then read the report's "Report" text
 * page back through Page and FormatAt to check its text, its marks and formats, its focus and its
 * Esc handling. A separate test drives a sign-in and a one-question quiz through QuizHarness and
 * records window events, to check that the report ends up in front of the test list that reopens
 * after scoring. No test deletes the reports it makes; TearDown closes them through
 * QuizHarness::CloseReports.
 */
#include "client/quiz/TestReport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest/QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "client/signin/TestList.h"
#include "core/quiz/Questions.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/TestDocumentBuilder.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::WaitUntil;

class TestReportTest : public testing::Test {
 protected:
  // Generate hands back a report that no test deletes, so closing every report after each test
  // keeps one test's window from still being open, or active, in the next.
  void TearDown() override { support::QuizHarness::CloseReports(); }

  /// A report of a right, a wrong, a partly right, a skipped and a survey question.
  TestReport* Generate() {
    // The current answer equals the correct one, so the page expects a check mark and Weighing
    // 1/1. The angle brackets in the statement must reach the page as typed, not be read as
    // markup.
    Questions::QuestionPtr right = Add(Question::kSingleChoice, "Capital <of> France?");
    right->SetOption1("Paris");
    right->SetCorrectAnswer(1);
    right->SetCurrentAnswer(1);
    // Option 2 is chosen against correct option 1, so the page expects a cross, "5" as the
    // response and "4" named as the correct answer.
    Questions::QuestionPtr wrong = Add(Question::kSingleChoice, "2 + 2?");
    wrong->SetOption1("4");
    wrong->SetOption2("5");
    wrong->SetCorrectAnswer(1);
    wrong->SetCurrentAnswer(2);
    // An essay of weight 2 that the expected page scores as partly right at 1/2, keeping the
    // double space of the response as typed.
    Questions::QuestionPtr partly = Add(Question::kEssay, "Explain");
    partly->SetWeight(2);
    partly->SetOption1("cell;1<FILL>wall;1");
    partly->SetCurrentAnswer2("the  cell");
    // A skipped question is expected with a cross and only the skipped line: no response and no
    // weighing.
    Add(Question::kSingleChoice, "Skipped one")->SetSkipped(true);
    // A survey question is expected with no mark in front of its heading and no weighing line.
    Add(Question::kSingleChoice, "Liked it?")->SetSurveyQuestion(1);
    // Summary must be set before GenerateReport, which puts it at the top of the page. Its \xE9
    // byte is expected to show as U+00E9, and its \r\n as a single line break.
    auto* report = new TestReport;
    report->Summary = "Results for test Caf\xE9.\r\nPercentage: 40%";
    report->GenerateReport(m_set, true);
    return report;
  }
  // Looks the page up by its object name and gives null when there is none, so callers rely on
  // GenerateReport having built it.
  static QPlainTextEdit* Page(TestReport& report) {
    return report.findChild<QPlainTextEdit*>("Report");
  }
  /// The character format at the start of the paragraph that begins with text.
  static QTextCharFormat FormatAt(TestReport& report, const QString& start, int offset = 0) {
    QTextDocument* page = Page(report)->document();
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
      if (!block.text().startsWith(start)) continue;
      QTextCursor cursor(block);
      // charFormat gives the format of the character before the cursor, hence the +1. Offset 0
      // reads the paragraph's first character, the mark. Offset 2 steps past the mark and its
      // space to read the heading text itself.
      cursor.setPosition(block.position() + offset + 1);
      return cursor.charFormat();
    }
    // With no match, the failure is recorded without stopping the test, and a default format is
    // returned so the caller's comparison fails as well instead of crashing.
    ADD_FAILURE() << "no paragraph starts with " << start.toStdString();
    return {};
  }

  // Questions keep the order in which they are added, and the expected page numbers them 1 to 5 in
  // that order.
  Questions::QuestionPtr Add(std::int32_t qtype, const char* statement) {
    Questions::QuestionPtr question = m_set.AddObj("");
    question->SetQtype(qtype);
    question->SetStatement(statement);
    return question;
  }

  Questions m_set;
};

// The page reads as the text report, line for line, with a mark in front of each heading.
TEST_F(TestReportTest, ThePageReadsAsTheReportWithAMarkPerQuestion) {
  TestReport* report = Generate();
  EXPECT_EQ(report->objectName(), "TestReport");
  EXPECT_EQ(report->windowTitle(), "Test Summary");
  EXPECT_TRUE(Page(*report)->isReadOnly());
  // Each question block ends in a blank line. A skipped question has only its heading and the
  // skipped line, and a survey question has its heading and the not-scored line, with no mark.
  EXPECT_EQ(Page(*report)->toPlainText(),
            QString("Results for test Caf\u00E9.\nPercentage: 40%\n\n"
                    "\u2713 Question 1: Capital <of> France?\nYour response: Paris\n"
                    "You got this question correct!\nWeighing: 1/1\n\n"
                    "\u2717 Question 2: 2 + 2?\nYour response: 5\n"
                    "You got this question wrong. The correct answer is: 4\nWeighing: 0/1\n\n"
                    "\u25D0 Question 3: Explain\nYour response: the  cell\n"
                    "You got this Essay question partly right.\nWeighing: 1/2\n\n"
                    "\u2717 Question 4: Skipped one\nYou skipped this question.\n\n"
                    "Question 5: Liked it?\nThis is a survey question and is not scored.\n\n"));
}

TEST_F(TestReportTest, HeadingsAreBoldBehindAColouredMark) {
  TestReport* report = Generate();
  // Only the first paragraph of the summary is checked for bold.
  EXPECT_EQ(FormatAt(*report, "Results").fontWeight(), QFont::Bold);
  // Offset 0 reads the mark itself: green for a right answer and red for a wrong one.
  EXPECT_EQ(FormatAt(*report, "\u2713").foreground().color(), QColor("#1a7f37"));
  EXPECT_EQ(FormatAt(*report, "\u2717 Question 2").foreground().color(), QColor("#c62828"));
  // Offset 2 reads the heading text after "✓ ", which is bold even though the mark in front of it
  // is coloured.
  EXPECT_EQ(FormatAt(*report, "\u2713", 2).fontWeight(), QFont::Bold);
  // Body lines such as the response are not bold.
  EXPECT_NE(FormatAt(*report, "Your response: Paris").fontWeight(), QFont::Bold);
}

TEST_F(TestReportTest, OpensInFrontAtTheStartOfThePageAndEscClosesIt) {
  // A QPointer becomes null once the report is deleted, which is how the check after Esc sees the
  // window destroyed rather than only hidden.
  QPointer<TestReport> report = Generate();
  // No show call is made here, so the report is expected to come up and become the active window
  // through GenerateReport alone.
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == report; }));
  EXPECT_EQ(report->focusWidget(), Page(*report));
  // The cursor must be at position 0, so the student reads the report from its start.
  EXPECT_EQ(Page(*report)->textCursor().position(), 0);
  int closed = 0;
  QObject::connect(report, &TestReport::Closed, [&] { ++closed; });
  QTest::keyClick(Page(*report), Qt::Key_Escape);
  // Deletion after Esc is not immediate, so pending events must run before the pointer can be
  // null.
  support::ProcessPendingEvents();
  EXPECT_TRUE(report.isNull());
  // Closed is emitted exactly once for the single Esc.
  EXPECT_EQ(closed, 1);
}

/// Records, in order, each time a test list is shown and each time a report is raised.
class WindowOrderRecorder : public QObject {
 public:
  // A filter on the application sees the events of every object, so it catches the list and the
  // report even though neither exists when the recorder is built.
  WindowOrderRecorder() { QCoreApplication::instance()->installEventFilter(this); }
  // Removing the filter on destruction keeps the application from calling a recorder that no
  // longer exists.
  ~WindowOrderRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

  std::vector<std::string> events;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<TestList*>(watched) != nullptr) {
      events.push_back("list shown");
    }
    if (event->type() == QEvent::ZOrderChange && qobject_cast<TestReport*>(watched) != nullptr) {
      events.push_back("report raised");
    }
    // Returning false only watches: every event goes on to its object as usual.
    return false;
  }
};

// After a scoring the test list opens for the next test, but the student reads his result
// first: the report is raised in front of the list once the list shows.
TEST(TestReportOrderTest, TheReportStaysInFrontOfTheTestListThatFollows) {
  support::QuizHarness quiz;
  ASSERT_TRUE(quiz.Start());
  // A header for the scripted test document, passed to TestDocument as it stands.
  const std::string header = "Numbers|0|0|True|False|0|False||True|True|False";
  // The test is started from the list, which closes for it, as a student starts one.
  quiz.Server().Script(
      "GetTest",
      {{"TestData", "",
        support::TestDocument(header, "T1", {{"q1", "2 + 2?", "1", "1", {"4", "5"}}}), ""}});
  // Start sends GetTest, which the script above answers with a one-question test.
  quiz.SignIn().Windows().TestListWindow()->findChild<QPushButton*>("Start")->click();
  ASSERT_TRUE(WaitUntil([&] { return quiz.Window() != nullptr && quiz.Window()->isVisible(); }));
  // While the quiz window is up, the list no longer exists.
  ASSERT_EQ(quiz.SignIn().Windows().TestListWindow(), nullptr);
  support::QuizDriver driver = quiz.Driver();
  ASSERT_TRUE(driver.ChooseOption("4"));
  // The recorder is created only after the answer is chosen, so it records only what follows the
  // scoring.
  WindowOrderRecorder order;
  // Next on the only question ends the test: the quiz window closes and a new test list appears.
  driver.Next();
  ASSERT_TRUE(WaitUntil([&] { return quiz.Window() == nullptr; }));
  TestList* list = quiz.SignIn().Windows().TestListWindow();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  TestReport* report = support::QuizHarness::OpenReport();
  ASSERT_NE(report, nullptr);
  // Pending show and raise events must be delivered before the recorded order is read.
  support::ProcessPendingEvents();
  ASSERT_FALSE(order.events.empty());
  // The last event must be a raise, and a list show must appear somewhere in the record, so no
  // list show came after the report's final raise.
  EXPECT_EQ(order.events.back(), "report raised");
  EXPECT_NE(std::find(order.events.begin(), order.events.end(), "list shown"), order.events.end());
  EXPECT_EQ(QApplication::activeWindow(), report);
  EXPECT_TRUE(
      report->findChild<QPlainTextEdit*>("Report")->toPlainText().contains("Question 1: 2 + 2?"));
  // This test has no fixture, so it closes its report itself.
  support::QuizHarness::CloseReports();
}

}  // namespace
}  // namespace orvane::client
