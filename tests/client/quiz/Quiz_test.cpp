/*
 * Tests the quiz window end to end against a fake server. The tests cover loading a document and
 * showing its first question, and the order of progress and state messages each move sends. They
 * also cover scoring, with its report and the return to the test list, plus time-up, once-only
 * tests, feedback and unknown question types. Further tests resume, decline and save sessions,
 * handle being booted or losing the connection, ask the help desk, and show question pictures from
 * the cache or from a download. QuizTest wraps the harness: Mark sets where Sent starts,
 * WaitForSent waits for that many messages since then, and Server plays the server's side.
 * QuizPictureTest puts a picture on the first question.
 */
#include "client/quiz/Quiz.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "client/quiz/TestReport.h"
#include "client/signin/SignIn.h"
#include "client/signin/TestList.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/SignInHarness.h"
#include "support/client/TestDocumentBuilder.h"
#include "support/client/TestPictures.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::QuestionRecord;
using support::QuizDriver;
using support::SignInHarness;
using support::TestDocument;
using support::WaitUntil;

// caption|mode|limit|previous|feedback|must answer|once only||sessions|report|randomize
const std::string kPlainHeader = "Numbers|0|0|True|False|0|False||True|False|False";

// An option question: choosing "4" is correct and worth 1 point, choosing "5" scores 0/1.
const QuestionRecord kAddition{"q1", "2 + 2?", "1", "1", {"4", "5"}};
// A typed answer worth 2 points: "Paris" and "PARIS" score it, "Rome" does not.
const QuestionRecord kCapital{"q2", "Capital of France?", "", "2", {"Paris;1<FILL>paris;2"}, "3"};
// A checklist worth 2 points. In the scoring test, checking only Red earns both points.
const QuestionRecord kColours{
    "q3", "Primary colours?", "", "2", {"Red;1;True<FILL>Green;1;False<FILL>Blue;1;True"}, "4"};

class QuizTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  support::FakeServer& Server() { return m_quiz.Server(); }
  Quiz* Window() { return m_quiz.Window(); }
  QuizDriver Driver() { return m_quiz.Driver(); }
  // The session tests pass "1" as param, which makes the window offer a saved session.
  bool Open(const std::string& document, const std::string& param = "") {
    return m_quiz.Open(document, param);
  }
  bool OpenPlain() {
    return Open(TestDocument(kPlainHeader, "T1", {kAddition, kCapital, kColours}));
  }
  void Mark() { m_quiz.Mark(); }
  std::vector<std::string> Sent() { return m_quiz.Sent(); }
  bool WaitForSent(std::size_t count) { return m_quiz.WaitForSent(count); }
  static TestReport* OpenReport() { return support::QuizHarness::OpenReport(); }

  support::QuizHarness m_quiz;
  // Declared after m_quiz so it is initialised from the harness once that exists.
  support::SignInHarness& m_harness = m_quiz.SignIn();
};

TEST_F(QuizTest, LoadingReportsTheOrderAndShowsTheFirstQuestion) {
  ASSERT_TRUE(OpenPlain());
  ASSERT_TRUE(WaitForSent(2));
  // The order comes first, then the progress of question 1 with no answer yet.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"QuestionOrder||q1,q2,q3",
                                              "Question#|1|2 + 2?||False|0/1|q1|0|False"}));
  QuizDriver quiz = Driver();
  EXPECT_EQ(Window()->windowTitle(), "Numbers");
  EXPECT_EQ(quiz.FrameCaption(), "Question: 1 of 3");
  EXPECT_EQ(quiz.Statement(), "2 + 2?");
  EXPECT_NE(quiz.Option("4"), nullptr);
  EXPECT_NE(quiz.Option("5"), nullptr);
  // Only two options exist, so the third slot stays hidden.
  EXPECT_FALSE(quiz.Find<QRadioButton>("Option3")->isVisibleTo(Window()));
  // Next stays off until an answer is given.
  EXPECT_FALSE(quiz.NextEnabled());
  EXPECT_FALSE(quiz.Find<QPushButton>("PreviousQ")->isEnabled());
  EXPECT_EQ(quiz.Find<QPushButton>("NextQ")->text(), "&Next >>");
  EXPECT_TRUE(m_harness.Windows().TestOpen());
}

TEST_F(QuizTest, NextReportsTheCheckThenTheQuestionLeftThenTheQuestionShown) {
  ASSERT_TRUE(OpenPlain());
  QuizDriver quiz = Driver();
  ASSERT_TRUE(WaitForSent(2));
  Mark();
  ASSERT_TRUE(quiz.ChooseOption("4"));
  EXPECT_TRUE(quiz.NextEnabled());
  quiz.Next();
  ASSERT_TRUE(WaitForSent(4));
  // Choosing the option sent the first line. Next then sends the check, the question left and the
  // question shown.
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "Question#|1|2 + 2?|4|True|1/1|q1|0|False",
                        "TestState|Correct #1|",
                        "Question#|1|2 + 2?|4|True|1/1|q1|0|False",
                        "Question#|2|Capital of France?||False|0/2|q2|0|False",
                    }));
  EXPECT_EQ(quiz.FrameCaption(), "Question: 2 of 3");

  // A wrong typed answer: one progress report after the pause in typing, then the check.
  Mark();
  // Typing sends a single progress report once the typing pauses, not one per key.
  quiz.Type("Rome");
  ASSERT_TRUE(WaitForSent(1));
  // Running pending events gives any extra report the chance to arrive before the exact check
  // below.
  support::ProcessPendingEvents();
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"Question#|2|Capital of France?|Rome|False|0/2|q2|0|False"}));
  Mark();
  quiz.Next();
  ASSERT_TRUE(WaitForSent(3));
  EXPECT_EQ(Sent()[0], "TestState|Incorrect #2|");
  EXPECT_EQ(Sent()[1], "Question#|2|Capital of France?|Rome|False|0/2|q2|0|False");
  EXPECT_EQ(Sent()[2], "Question#|3|Primary colours?||True|1/2|q3|0|False");
}

TEST_F(QuizTest, SkipMarksTheQuestionAndMovesOn) {
  ASSERT_TRUE(OpenPlain());
  QuizDriver quiz = Driver();
  ASSERT_TRUE(WaitForSent(2));
  Mark();
  // The skipped question's report ends in True, and the skip is sent as its own state.
  quiz.Skip();
  ASSERT_TRUE(WaitForSent(3));
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "Question#|1|2 + 2?||False|0/1|q1|0|True",
                        "TestState|Skipped #1|",
                        "Question#|2|Capital of France?||False|0/2|q2|0|False",
                    }));
  quiz.Type("Paris");
  quiz.Next();
  EXPECT_EQ(quiz.FrameCaption(), "Question: 3 of 3");
  // Previous goes back one question at a time, onto the skipped one too.
  quiz.Previous();
  EXPECT_EQ(quiz.FrameCaption(), "Question: 2 of 3");
  EXPECT_EQ(quiz.Find<QLineEdit>("AnswerFill")->text(), "Paris");
  EXPECT_TRUE(quiz.NextEnabled());
  quiz.Previous();
  EXPECT_EQ(quiz.FrameCaption(), "Question: 1 of 3");
  // Previous is off on the first question.
  EXPECT_FALSE(quiz.Find<QPushButton>("PreviousQ")->isEnabled());
}

TEST_F(QuizTest, ReturningToAnAnsweredQuestionShowsItsAnswer) {
  ASSERT_TRUE(OpenPlain());
  QuizDriver quiz = Driver();
  ASSERT_TRUE(quiz.ChooseOption("5"));
  quiz.Next();
  quiz.Type("Paris");
  quiz.Next();
  ASSERT_EQ(quiz.FrameCaption(), "Question: 3 of 3");
  // On the last question Next reads as scoring.
  EXPECT_EQ(quiz.Find<QPushButton>("NextQ")->text(), "S&core Test");
  ASSERT_TRUE(quiz.ToggleEntry("Red"));
  // Green is checked as well, so the restore below must keep both Red and Green checked.
  ASSERT_TRUE(quiz.ToggleEntry("Green"));
  quiz.Previous();
  quiz.Previous();
  // Going back shows the chosen option, not the first one.
  EXPECT_TRUE(quiz.Option("5")->isChecked());
  EXPECT_FALSE(quiz.Option("4")->isChecked());
  EXPECT_TRUE(quiz.NextEnabled());
  quiz.Next();
  quiz.Next();
  EXPECT_TRUE(quiz.EntryChecked("Red"));
  EXPECT_TRUE(quiz.EntryChecked("Green"));
  EXPECT_FALSE(quiz.EntryChecked("Blue"));
}

TEST_F(QuizTest, ScoringSendsTheScoreShowsTheReportAndWaitsForTheServer) {
  // The field named report is True, so a report window opens after scoring.
  const std::string header = "Numbers|0|0|True|False|0|False||True|True|False";
  ASSERT_TRUE(Open(TestDocument(header, "T1", {kAddition, kCapital, kColours})));
  QuizDriver quiz = Driver();
  ASSERT_TRUE(quiz.ChooseOption("4"));
  quiz.Next();
  quiz.Type("PARIS");
  quiz.Next();
  ASSERT_TRUE(quiz.ToggleEntry("Red"));
  Mark();
  quiz.Next();
  // Next on the last question scores the test and closes the window.
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  ASSERT_TRUE(WaitForSent(4));
  // Red checked and Green and Blue as they should be: both points of the list.
  const std::vector<std::string> sent = Sent();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], "TestState|Correct #3|");
  EXPECT_EQ(sent[1], "Question#|3|Primary colours?|Red|True|2/2|q3|0|False");
  EXPECT_EQ(sent[2], "TestState|Viewing Score|");
  // 1 + 2 + 2 points make 5 of 5.
  EXPECT_EQ(sent[3], "TestScore|T1|5/5");
  // The header is not once only, so the test is not withdrawn.
  EXPECT_EQ(Server().CountOf("RemoveTestFromUser"), 0u);

  TestReport* report = OpenReport();
  ASSERT_NE(report, nullptr);
  const QString text = report->findChild<QPlainTextEdit*>("Report")->toPlainText();
  EXPECT_TRUE(
      text.startsWith("Results for test Numbers.\nQuestions: 3 / 3 Correct.\n"
                      "Weighted Total: 5 / 5\nPercentage: 100%  Grade: A+\n\n"))
      << text.toStdString();
  EXPECT_TRUE(
      text.contains("Question 2: Capital of France?\nYour response: PARIS\n"
                    "You got this question correct!\nWeighing: 2/2\n"));

  TestList* testList = m_harness.Windows().TestListWindow();
  ASSERT_NE(testList, nullptr);
  EXPECT_TRUE(testList->isVisible());
  // The list shows that it is waiting until the server confirms the score.
  EXPECT_EQ(testList->findChild<QLabel*>("WMsg")->text(), "Submitting Score to server...");
  EXPECT_FALSE(m_harness.Windows().TestOpen());
  Mark();
  Server().Send({"Score->OK", "", "", ""});
  ASSERT_TRUE(WaitForSent(1));
  // The confirmation makes the client ask for the test list of the harness's user.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TestList|ann|"}));
}

TEST_F(QuizTest, TimeUpWithNothingAnsweredScoresNothing) {
  // A 1 second limit and once only.
  const std::string header = "Numbers|0|1|True|False|0|True||True|False|False";
  ASSERT_TRUE(Open(TestDocument(header, "T1", {kAddition})));
  EXPECT_TRUE(
      m_harness.Showed("This test has a time limit of 1 second. Click 'Ok' to begin test."));
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  EXPECT_TRUE(m_harness.Showed("Your time is up and your current answers will now be scored."));
  // Nothing was answered, so the results say the test is not scored.
  EXPECT_TRUE(m_harness.Showed(
      "Results for test Numbers.\r\nTest not scored since no questions were answered!"));
  EXPECT_EQ(Server().CountOf("TestScore"), 0u);
  // Nothing was scored, so the test is not withdrawn and the list is asked for at once.
  EXPECT_EQ(Server().CountOf("RemoveTestFromUser"), 0u);
  ASSERT_TRUE(WaitUntil([&] { return Server().CountOf("TestList") == 1; }));
  const std::vector<std::string> sent = Sent();
  EXPECT_EQ(sent.back(), "TestList|ann|");
}

TEST_F(QuizTest, ATestTakenOnceOnlyIsWithdrawnAfterScoring) {
  const std::string header = "Numbers|0|0|True|False|0|True||True|False|False";
  ASSERT_TRUE(Open(TestDocument(header, "T1", {kAddition})));
  QuizDriver quiz = Driver();
  ASSERT_TRUE(quiz.ChooseOption("5"));
  Mark();
  quiz.Next();
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  ASSERT_TRUE(WaitForSent(5));
  const std::vector<std::string> sent = Sent();
  // A wrong answer is still scored, 0 of 1, and the once-only test is withdrawn after its score.
  EXPECT_EQ(sent[sent.size() - 2], "TestScore|T1|0/1");
  EXPECT_EQ(sent.back(), "RemoveTestFromUser||");
}

TEST_F(QuizTest, FeedbackAfterEachAnswerWhenTheHeaderAsksForIt) {
  // Previous is off and feedback is on, so Previous is hidden and Next reads as scoring.
  const std::string header = "Numbers|0|0|False|True|0|False||True|False|False";
  ASSERT_TRUE(Open(TestDocument(header, "T1", {kCapital, kAddition})));
  QuizDriver quiz = Driver();
  EXPECT_FALSE(quiz.Find<QPushButton>("PreviousQ")->isVisibleTo(Window()));
  EXPECT_EQ(quiz.Find<QPushButton>("NextQ")->text(), "S&core >>");
  quiz.Type("Rome");
  quiz.Next();
  // Feedback follows each answer, with a different text for wrong and right.
  EXPECT_TRUE(m_harness.Showed("Incorrect. The correct answer is: "));
  ASSERT_TRUE(quiz.ChooseOption("4"));
  quiz.Next();
  EXPECT_TRUE(m_harness.Showed("Correct!"));
}

TEST_F(QuizTest, AnUnknownTypeIsReportedAndShownAsOptions) {
  ASSERT_TRUE(
      Open(TestDocument(kPlainHeader, "T1", {{"q9", "Odd one", "1", "", {"A", "B"}, "7"}})));
  // The unknown type is reported in a box, and its answers are shown as options.
  EXPECT_TRUE(m_harness.Showed("Question Type Error: Question type 7 isn't recognized"));
  EXPECT_TRUE(Driver().Find<QGroupBox>("OFrame")->isVisibleTo(Window()));
}

TEST_F(QuizTest, ATestWithoutQuestionsReturnsToTheTestList) {
  Mark();
  // The document comes straight from the server with an id and no questions, so no window is kept.
  Server().Send({"TestData", "", "{HEADER}|Empty\r\n{TESTID}|T9\r\n", ""});
  ASSERT_TRUE(WaitUntil([&] { return !Sent().empty(); }));
  EXPECT_TRUE(m_harness.Showed("This test does not have any questions! Returning to Login..."));
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"TestList|ann|"}));
}

TEST_F(QuizTest, ResumingASessionAppliesItsOrderAndAnswers) {
  // Yes to the resume question.
  m_harness.Prompts().QueueAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(Open(TestDocument(kPlainHeader, "T1", {kAddition, kCapital, kColours}), "1"));
  ASSERT_TRUE(WaitForSent(3));
  EXPECT_TRUE(m_harness.Showed(
      "A session exists for this test. Would you like to resume your last session?"));
  // The window stays hidden until the session data arrives.
  EXPECT_FALSE(Window()->isVisible());
  // The test arrived as a transfer, which the answer cancels before asking for the session.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"QuestionOrder||q1,q2,q3", "CancelData|GetImage|",
                                              "GetSession||"}));

  Mark();
  // {ORDER} makes q2 the third question, and CurQuestion=q2 shows it. The answer lines restore q1
  // and q2, including q2's True, while a line for an id not in the test is passed over.
  Server().Send({"SessionData", "",
                 "CurQuestion=q2;Other=x\r\n|:|\r\n{ORDER}|q3,q1,q2\r\n"
                 "1|4|q1|False\r\n2|Paris|q2|True\r\n\r\n9|x|missing|False\r\n",
                 ""});
  ASSERT_TRUE(WaitUntil([&] { return Window()->isVisible(); }));
  QuizDriver quiz = Driver();
  EXPECT_EQ(quiz.FrameCaption(), "Question: 3 of 3");
  EXPECT_EQ(quiz.Find<QLineEdit>("AnswerFill")->text(), "Paris");
  ASSERT_TRUE(WaitForSent(2));
  EXPECT_EQ(Sent()[0], "QuestionOrder||q3,q1,q2");
  // The restored answer keeps its trailing True from the session line.
  EXPECT_EQ(Sent()[1], "Question#|3|Capital of France?|Paris|True|2/2|q2|0|True");
  quiz.Previous();
  EXPECT_EQ(quiz.FrameCaption(), "Question: 2 of 3");
  // The answer restored for q1 is checked again after going back.
  EXPECT_TRUE(quiz.Option("4")->isChecked());
}

TEST_F(QuizTest, DecliningTheSessionStartsAfresh) {
  // With no answer queued, the prompter answers No, so no session is asked for.
  ASSERT_TRUE(Open(TestDocument(kPlainHeader, "T1", {kAddition, kCapital}), "1"));
  ASSERT_TRUE(WaitUntil([&] { return Window()->isVisible(); }));
  EXPECT_EQ(Driver().FrameCaption(), "Question: 1 of 2");
  EXPECT_EQ(Server().CountOf("GetSession"), 0u);
}

TEST_F(QuizTest, SavingWaitsGreyedWithSavingInViewUntilTheServerConfirms) {
  ASSERT_TRUE(OpenPlain());
  QAction* save = Window()->findChild<QAction*>("mnuSaveSession");
  ASSERT_TRUE(save->isVisible());
  Mark();
  save->trigger();
  // The window is greyed until the server answers the save.
  EXPECT_FALSE(Window()->isEnabled());
  EXPECT_TRUE(Window()->findChild<QLabel*>("SavingNotice")->isVisibleTo(Window()));
  // The test's clock travels with the session as a variable the server keeps for it.
  ASSERT_TRUE(WaitForSent(2));
  // The elapsed time goes first as a variable, then the save request.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"Session->VariableChange|{ELAPSED}|0", "Session->Save||"}));
  Server().Send({"SessionSave->OK", "", "", ""});
  // The confirmation closes the window and returns to the test list.
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  EXPECT_TRUE(m_harness.Showed("Session Saved Successfully!"));
  EXPECT_TRUE(m_harness.Windows().TestListWindow()->isVisible());
}

TEST_F(QuizTest, ALateSaveConfirmationLeavesTheTestTheStudentWentOnWith) {
  ASSERT_TRUE(OpenPlain());
  // The window's own timer for waiting on the save.
  auto* wait = Window()->findChild<QTimer*>("SaveWait");
  ASSERT_NE(wait, nullptr);
  Window()->findChild<QAction*>("mnuSaveSession")->trigger();
  // The window gives up waiting (15 s in use, shortened here) and the student goes on.
  wait->start(50);
  // When the wait runs out, the window is enabled again and the box explains this.
  ASSERT_TRUE(WaitUntil([&] { return Window()->isEnabled(); }));
  EXPECT_TRUE(m_harness.Showed(
      "The server has not confirmed the save after 15 seconds. Nothing is lost: your answers are "
      "still here. You can go on with the test or try to save again."));
  Server().Send({"SessionSave->OK", "", "", ""});
  // A confirmation after the wait is given up no longer closes the window.
  EXPECT_FALSE(WaitUntil([&] { return Window() == nullptr; }, 500));
  EXPECT_FALSE(m_harness.Showed("Session Saved Successfully!"));
}

TEST_F(QuizTest, BootFromTestClosesTheWindowWithTheReason) {
  ASSERT_TRUE(OpenPlain());
  // The reason in the boot message is appended to the box text.
  Server().Send({"BootFromTest", "", "Exam hall closing.", ""});
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  EXPECT_TRUE(m_harness.Showed("You have been booted from this test! Exam hall closing."));
}

TEST_F(QuizTest, ALostConnectionClosesTheTestWindow) {
  ASSERT_TRUE(OpenPlain());
  Server().DropConnections();
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  EXPECT_TRUE(m_harness.Showed("Connection to test server has been lost!"));
  EXPECT_FALSE(m_harness.Windows().TestOpen());
  // After the connection drops, the sign-in window is back in view.
  EXPECT_TRUE(m_harness.Window().isVisible());
}

TEST_F(QuizTest, HelpdeskAsksForHelp) {
  ASSERT_TRUE(OpenPlain());
  Mark();
  Window()->findChild<QAction*>("mnuHelpdesk")->trigger();
  ASSERT_TRUE(WaitForSent(1));
  // The help desk request is one message with empty fields.
  EXPECT_EQ(Sent()[0], "HelpDesk||");
  EXPECT_TRUE(m_harness.Showed("You are now in the help desk que."));
}

class QuizPictureTest : public QuizTest {
 protected:
  // A valid picture, 4 by 3 pixels.
  static std::string PngBytes() { return support::PngBytes(4, 3); }
  bool PictureShown() { return Window()->findChild<QLabel*>("QImage")->isVisibleTo(Window()); }
  std::string Document() const {
    // A copy of the addition question with a picture named for it.
    QuestionRecord pictured = kAddition;
    pictured.image = "dots.png";
    return TestDocument(kPlainHeader, "T1", {pictured, kCapital});
  }
};

TEST_F(QuizPictureTest, ACachedPictureIsShownWithoutAskingTheServer) {
  std::filesystem::create_directories(m_harness.PictureFolder());
  // Writing the picture into the picture folder first lets the window take it from there.
  std::ofstream(m_harness.PictureFolder() / "dots.png", std::ios::binary) << PngBytes();
  ASSERT_TRUE(Open(Document()));
  EXPECT_TRUE(PictureShown());
  EXPECT_EQ(Server().CountOf("GetImage"), 0u);
}

TEST_F(QuizPictureTest, ADownloadedPictureIsShownAndAcknowledged) {
  ASSERT_TRUE(Open(Document()));
  ASSERT_TRUE(WaitUntil([&] { return Server().CountOf("GetImage") == 1; }));
  EXPECT_EQ(Server().ReceivedWith("GetImage")[0].RequestParam, "dots.png");
  const std::string bytes = PngBytes();
  // The header names the picture and its byte count, and the body carries the bytes. The client
  // acknowledges a match with Image->OK.
  Server().Send({"Image->Data", "dots.png " + std::to_string(bytes.size()), bytes, ""});
  ASSERT_TRUE(WaitUntil([&] { return Server().CountOf("Image->OK") == 1; }));
  EXPECT_TRUE(PictureShown());
  // Moving on hides it; the next question has none.
  Driver().Skip();
  EXPECT_FALSE(PictureShown());
}

TEST_F(QuizPictureTest, APictureOfTheWrongLengthIsNotShown) {
  ASSERT_TRUE(Open(Document()));
  ASSERT_TRUE(WaitUntil([&] { return Server().CountOf("GetImage") == 1; }));
  // 1000 bytes are announced but 999 are sent. Both checks fail, no acknowledgement goes out and
  // nothing is shown.
  Server().Send({"Image->Data", "dots.png 1000", std::string(999, 'x'), ""});
  ASSERT_TRUE(WaitUntil([&] {
    return m_harness.Showed("Error getting image 'dots.png': File length doesn't match");
  }));
  EXPECT_TRUE(m_harness.Showed("Error getting image 'dots.png': String length doesn't match"));
  EXPECT_FALSE(PictureShown());
  EXPECT_EQ(Server().CountOf("Image->OK"), 0u);
}

TEST_F(QuizPictureTest, APictureLargerThanTheClientAcceptsEndsItsDownloadWithTheSize) {
  ASSERT_TRUE(Open(Document()));
  ASSERT_TRUE(WaitUntil([&] { return Server().CountOf("GetImage") == 1; }));
  // Only the headers frame: the size it announces is refused before any data is held.
  const std::string size = std::to_string(NetData::kClientMaxDataSize + 1);
  // Only the message's header lines, with the oversized size, and no data.
  const std::string body = "Image->Data\r\ndots.png " + size + "\r\n" + size + "\r\n";
  // The frame names the message id s900 and gives the body's length.
  Server().SendFrames("<BEGIN HEADERS ID='s900' PART='0->" + std::to_string(body.size()) +
                      "'>\r\n" + body + "<END PACKET>\r\n");
  // The session records the image error once the size is refused.
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Session().ImageError; }));
  const QString shown = QString::fromStdString(
      "Error with image get request: The server sent more than this program accepts. A message "
      "of " +
      size + " bytes was refused; at most " + std::to_string(NetData::kClientMaxDataSize) +
      " bytes are accepted.");
  EXPECT_TRUE(m_harness.Showed(shown));
  EXPECT_FALSE(PictureShown());
  // Data frames of the refused message are dropped and later messages still arrive; a picture
  // coming after the refusal is cached but no longer shown.
  Server().SendFrames("<BEGIN PACKET ID='s900' PART='0->3'>\r\nabc\r\n<END PACKET>\r\n");
  // A later picture message still arrives and is acknowledged, though it is not shown.
  Server().Send({"Image->Data", "dots.png 3", "abc", ""});
  ASSERT_TRUE(WaitUntil([&] { return Server().CountOf("Image->OK") == 1; }));
  EXPECT_FALSE(PictureShown());
}

}  // namespace
}  // namespace orvane::client
