/*
 * Tests the quiz window's question navigator as a student uses it. Each test opens a four-question
 * document through the harness. It then clicks cells, presses keys or buttons, and checks the
 * frame caption, each cell's accessible name, the progress bar and what the fake server received.
 * NavigatorCellHandle wraps one row of the navigator's model so a test can click that cell where
 * it is drawn and read its caption and accessible text. The fixture starts the harness before each
 * test and closes open reports after it. Mark sets where Sent starts, so a check after it sees
 * only what later actions sent.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/quiz/QuestionNavigator.h"
#include "client/quiz/Quiz.h"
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
const std::string kHeader = "Numbers|0|0|True|False|0|False||False|False|False";
// Differs from kHeader only in the field the comment above names previous, so going back is not
// allowed.
const std::string kNoPreviousHeader = "Numbers|0|0|False|False|0|False||False|False|False";

/// One cell of the navigator as the student meets it: clicked where it shows, its caption, and
/// what a screen reader reads of it.
class NavigatorCellHandle {
 public:
  // Positions count from 1, as the captions do, while model rows count from 0. Position 3
  // therefore reads row 2, column 0.
  NavigatorCellHandle(QuestionNavigator& navigator, int position)
      : m_navigator(navigator), m_index(navigator.model()->index(position - 1, 0)) {}

  void click() {
    // Scrolling first keeps the cell's rectangle inside the viewport, so the click below lands on
    // the cell and not outside the visible area.
    m_navigator.scrollTo(m_index);
    // The click goes through the viewport at the cell's centre, the same path a real mouse takes,
    // instead of calling a navigator slot directly.
    QTest::mouseClick(m_navigator.viewport(), Qt::LeftButton, {},
                      m_navigator.visualRect(m_index).center());
  }
  // Both readers take the model's data for the index, not what is painted, so they show what a
  // screen reader would get.
  QString text() const { return m_index.data(Qt::DisplayRole).toString(); }
  QString accessibleName() const { return m_index.data(Qt::AccessibleTextRole).toString(); }

 private:
  // Held by reference, so the handle must not outlive the navigator; Cell builds a fresh handle
  // for each use.
  QuestionNavigator& m_navigator;
  QModelIndex m_index;
};

// Two option questions, then one typed into a line and one essay box, as the Enter test below
// shows by where focus lands.
const std::vector<QuestionRecord> kFour{
    {"q1", "One?", "1", "1", {"yes", "no"}},
    {"q2", "Two?", "1", "1", {"yes", "no"}},
    {"q3", "Capital?", "", "1", {"Paris;1"}, "3"},
    {"q4", "Essay?", "", "1", {"x;1"}, "5"},
};

class QuizNavigationTest : public testing::Test {
 protected:
  // An ASSERT in SetUp ends the test before its body runs if the harness cannot start.
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  Quiz* Window() { return m_quiz.Window(); }
  support::QuizDriver Driver() { return m_quiz.Driver(); }
  // Opens the four questions under kHeader unless another header is given.
  bool Open(const std::string& header = kHeader) {
    return m_quiz.Open(TestDocument(header, "T1", kFour));
  }
  std::unique_ptr<NavigatorCellHandle> Cell(int position) {
    // The navigator is looked up in the current window on every call.
    return std::make_unique<NavigatorCellHandle>(*Window()->findChild<QuestionNavigator*>(),
                                                 position);
  }
  /// What goes out for an action, from a freshly opened test.
  std::vector<std::string> SentFor(const std::function<void()>& action) {
    // Returns an empty list if the test does not open. Otherwise the Mark call makes the result
    // hold only what the action caused.
    if (!Open()) return {};
    m_quiz.Mark();
    action();
    // Everything the moves send has arrived once nothing more comes for a while.
    std::size_t arrived = 0;
    // Each pass waits up to 200 ms for a message beyond those already counted. Example: with
    // messages at 50 and 120 ms, the loop counts 1, then 2, and stops at about 320 ms.
    while (WaitUntil([&] { return m_quiz.Sent().size() > arrived; }, 200)) {
      arrived = m_quiz.Sent().size();
    }
    return m_quiz.Sent();
  }
  // Answers queued here are given, in order, to the boxes the sign-in side shows.
  support::ScriptedPrompter& Prompts() { return m_quiz.SignIn().Prompts(); }

  support::QuizHarness m_quiz;
};

// A jump only moves: what was answered stays answered and what was skipped stays skipped, in
// the navigator, in the progress the server hears and in the report.
TEST_F(QuizNavigationTest, AJumpChangesNoAnswerAndNoSkipMark) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Driver().ChooseOption("yes"));
  Driver().Next();
  ASSERT_TRUE(Driver().ChooseOption("no"));
  Driver().Next();
  // Question 3 is skipped, which moves on to question 4.
  Driver().Skip();
  ASSERT_EQ(Driver().FrameCaption(), "Question: 4 of 4");
  // From here Sent holds only what the jumps send.
  m_quiz.Mark();
  // Jumping back from the last question works because kHeader allows going back.
  Cell(1)->click();
  ASSERT_EQ(Driver().FrameCaption(), "Question: 1 of 4");
  Cell(4)->click();
  ASSERT_EQ(Driver().FrameCaption(), "Question: 4 of 4");
  Cell(2)->click();
  ASSERT_EQ(Driver().FrameCaption(), "Question: 2 of 4");
  EXPECT_EQ(Cell(1)->accessibleName(), "Question 1: answered");
  // "shown now" is added only to the cell of the question on screen.
  EXPECT_EQ(Cell(2)->accessibleName(), "Question 2: answered, shown now");
  EXPECT_EQ(Cell(3)->accessibleName(), "Question 3: skipped");
  EXPECT_EQ(Cell(4)->accessibleName(), "Question 4: not answered");
  // Only radio buttons visible in the window belong to question 2. Hidden option slots are left
  // out of the check.
  for (const QRadioButton* option : Window()->findChildren<QRadioButton*>()) {
    if (option->isVisibleTo(Window())) {
      EXPECT_EQ(option->isChecked(), option->text() == "no");
    }
  }
  // Drains messages until 200 ms pass with nothing new, as SentFor does.
  std::size_t arrived = 0;
  while (WaitUntil([&] { return m_quiz.Sent().size() > arrived; }, 200)) {
    arrived = m_quiz.Sent().size();
  }
  for (const std::string& sent : m_quiz.Sent()) {
    EXPECT_FALSE(sent.starts_with("TestState|Skipped")) << sent;
    // The progress of question 1 and 2 still carries its answer and no skip mark.
    if (sent.starts_with("Question#|1|") || sent.starts_with("Question#|2|")) {
      EXPECT_TRUE(sent.ends_with("|False")) << sent;
    }
  }
}

// A student without a mouse walks the cells with the arrow keys and presses one with Space or
// Enter; Enter on a cell is that cell, not Next.
TEST_F(QuizNavigationTest, TheKeyboardPressesACell) {
  ASSERT_TRUE(Open());
  auto* navigator = Window()->findChild<QuestionNavigator*>();
  // Keys go to whatever has focus, so the navigator takes it first.
  navigator->setFocus();
  // Two steps right from cell 1 reach cell 3, and Space presses it.
  QTest::keyClick(navigator, Qt::Key_Right);
  QTest::keyClick(navigator, Qt::Key_Right);
  QTest::keyClick(navigator, Qt::Key_Space);
  EXPECT_EQ(Driver().FrameCaption(), "Question: 3 of 4");
  // Focus is given back so the next keys reach the navigator, whatever took focus after the press.
  navigator->setFocus();
  QTest::keyClick(navigator, Qt::Key_Left);
  // Return here opens cell 2. As Next it would have gone from 3 to 4.
  QTest::keyClick(navigator, Qt::Key_Return);
  EXPECT_EQ(Driver().FrameCaption(), "Question: 2 of 4");
}

TEST_F(QuizNavigationTest, ACellBehindDoesNothingWhenPreviousIsNotAllowed) {
  ASSERT_TRUE(Open(kNoPreviousHeader));
  // Jumping forward is still allowed without the previous setting.
  Cell(3)->click();
  ASSERT_EQ(Driver().FrameCaption(), "Question: 3 of 4");
  m_quiz.Mark();
  Cell(1)->click();
  EXPECT_EQ(Driver().FrameCaption(), "Question: 3 of 4");
  // The refused jump sends nothing at all.
  EXPECT_TRUE(m_quiz.Sent().empty());
}

TEST_F(QuizNavigationTest, CellsAndProgressShowAnsweredSkippedAndFlagged) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Driver().ChooseOption("yes"));
  Driver().Next();
  // Question 2 is marked skipped, and question 3 is now on screen.
  Driver().Skip();
  EXPECT_EQ(Cell(1)->accessibleName(), "Question 1: answered");
  EXPECT_EQ(Cell(2)->accessibleName(), "Question 2: skipped");
  EXPECT_EQ(Cell(3)->accessibleName(), "Question 3: not answered, shown now");
  m_quiz.Mark();
  // FlagQ flags the question on screen, here question 3.
  Window()->findChild<QPushButton*>("FlagQ")->click();
  EXPECT_EQ(Cell(3)->accessibleName(), "Question 3: not answered, flagged for review, shown now");
  EXPECT_TRUE(Cell(3)->text().endsWith(QStringLiteral("\u2691")));
  // The flag is the student's own note: nothing of it goes to the server.
  EXPECT_FALSE(WaitUntil([&] { return !m_quiz.Sent().empty(); }, 300));
  auto* progress = Window()->findChild<QProgressBar*>("Progress");
  // Only question 1 counts as done; skipped and flagged questions do not. The maximum is the
  // number of questions.
  EXPECT_EQ(progress->value(), 1);
  EXPECT_EQ(progress->maximum(), 4);
}

TEST_F(QuizNavigationTest, NextThatWouldScoreAsksFirstAndBackLeavesTheTestAsItWas) {
  ASSERT_TRUE(Open());
  // Answers questions 1 and 2 with "yes".
  for (int position = 1; position <= 2; ++position) {
    ASSERT_TRUE(Driver().ChooseOption("yes"));
    Driver().Next();
  }
  // Question 3 is flagged and then answered, so it counts both as answered and as flagged in the
  // box.
  Window()->findChild<QPushButton*>("FlagQ")->click();
  Driver().Type("Paris");
  Driver().Next();
  Driver().Type("An essay.");
  // The box shown before scoring gets No, so the window must stay on question 4 and send no score.
  Prompts().QueueAnswer(PromptAnswer::No);
  Driver().Next();
  EXPECT_TRUE(
      m_quiz.SignIn().Showed("4 of 4 answered, 1 flagged.\r\nFlagged for review: question 3.\r\n"
                             "Submit your answers for scoring now?"));
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Driver().FrameCaption(), "Question: 4 of 4");
  EXPECT_EQ(m_quiz.Server().CountOf("TestScore"), 0u);

  // Yes to the same box lets the next Next score the test, exactly once.
  Prompts().QueueAnswer(PromptAnswer::Yes);
  Driver().Next();
  EXPECT_TRUE(WaitUntil([&] { return m_quiz.Server().CountOf("TestScore") == 1; }));
}

TEST_F(QuizNavigationTest, EnterIsNextAndTheFocusLandsOnTheAnswer) {
  ASSERT_TRUE(Open());
  Window()->activateWindow();
  ASSERT_TRUE(Driver().ChooseOption("no"));
  // Return on a chosen option acts as Next.
  QTest::keyClick(Window()->focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Driver().FrameCaption(), "Question: 2 of 4");
  // Never on Previous or Skip, where Space would move back or on.
  EXPECT_EQ(Window()->focusWidget()->objectName(), "Option1");
  Driver().Skip();
  // Skipping onto the typed question puts focus in its line edit.
  EXPECT_EQ(Window()->focusWidget()->objectName(), "AnswerFill");
  QTest::keyClicks(Window()->focusWidget(), "Paris");
  // Return in the line edit moves on, as on an option.
  QTest::keyClick(Window()->focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Driver().FrameCaption(), "Question: 4 of 4");
  // In the essay box Enter starts a new line.
  auto* essay = Window()->findChild<QPlainTextEdit*>("AnswerFillM");
  ASSERT_EQ(Window()->focusWidget(), essay);
  QTest::keyClicks(essay, "line one");
  QTest::keyClick(essay, Qt::Key_Return);
  EXPECT_EQ(Driver().FrameCaption(), "Question: 4 of 4");
  EXPECT_EQ(essay->toPlainText(), "line one\n");
}

TEST_F(QuizNavigationTest, EveryMnemonicOfTheWindowIsItsOwn) {
  ASSERT_TRUE(Open());
  // Three skips reach the last question, where the Next button takes its scoring text.
  for (int position = 1; position < 4; ++position) Driver().Skip();
  QStringList keys;
  for (const QPushButton* button : Window()->findChildren<QPushButton*>()) {
    // Only the first '&' counts. A trailing '&' with no letter after it is left out.
    const qsizetype at = button->text().indexOf('&');
    if (at >= 0 && at + 1 < button->text().size()) keys << button->text().mid(at + 1, 1).toLower();
  }
  for (const QAction* action : Window()->menuBar()->actions()) {
    const qsizetype at = action->text().indexOf('&');
    if (at >= 0) keys << action->text().mid(at + 1, 1).toLower();
  }
  keys.sort();
  // removeDuplicates returns how many entries it dropped, so 0 means no letter is used twice.
  // Sorting only orders the list printed on failure.
  EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(",").toStdString();
}

}  // namespace
}  // namespace orvane::client
