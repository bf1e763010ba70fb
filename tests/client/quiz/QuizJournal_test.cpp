/*
 * Checks that answers given before a lost connection are kept in a journal file on this computer
 * and offered back when the same test opens again. Each test first runs
 * AnswerTwoThenLoseTheConnection, which answers two of the three questions, drops the server's
 * connections and signs in again. The test then queues its prompt answers, reopens the document
 * and checks what the window shows and what the server receives. Answers restored from a server
 * session take precedence over the journal, and no journal file remains once the server
 * acknowledges the score.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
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
const std::string kHeader = "Numbers|0|0|True|False|0|False||True|False|False";
const std::string kDocument = TestDocument(kHeader, "T1",
                                           {{"q1", "One?", "1", "1", {"yes", "no"}},
                                            {"q2", "Two?", "1", "1", {"yes", "no"}},
                                            {"q3", "Three?", "1", "1", {"yes", "no"}}});
// The count of 2 matches the two questions answered in AnswerTwoThenLoseTheConnection.
const QString kOffer =
    "This computer kept 2 answer(s) you gave when this test was interrupted. Put them back?";

class QuizJournalTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  Quiz* Window() { return m_quiz.Window(); }
  support::QuizDriver Driver() { return m_quiz.Driver(); }
  support::SignInHarness& Client() { return m_quiz.SignIn(); }

  // The error_code overload makes a missing folder give an empty walk and a count of 0 instead of
  // throwing.
  std::size_t Journals() {
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(m_quiz.SignIn().JournalFolder(), error)) {
      if (entry.path().extension() == ".journal") ++count;
    }
    return count;
  }

  /// Answers the first two questions "no", then the connection is lost; the user signs in again.
  void AnswerTwoThenLoseTheConnection() {
    ASSERT_TRUE(m_quiz.Open(kDocument));
    for (int position = 1; position <= 2; ++position) {
      ASSERT_TRUE(Driver().ChooseOption("no"));
      Driver().Next();
    }
    // Two answers still make one file, so the journal is kept per test run rather than per answer.
    ASSERT_EQ(Journals(), 1u);
    m_quiz.Server().DropConnections();
    ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
    Client().Find<QPushButton>("Connect")->click();
    // The second Init is the reconnect; the sign-in reply must wait until the server has seen it.
    ASSERT_TRUE(WaitUntil([&] { return m_quiz.Server().CountOf("Init") == 2; }));
    ASSERT_TRUE(Client().LogInWith("0", "T1|Numbers"));
  }

  support::QuizHarness m_quiz;
};

TEST_F(QuizJournalTest, AnswersLostWithTheConnectionComeBackWhenTheTestStartsAgain) {
  AnswerTwoThenLoseTheConnection();
  Client().Prompts().QueueAnswer(PromptAnswer::Yes);
  m_quiz.Mark();
  ASSERT_TRUE(m_quiz.Open(kDocument));
  EXPECT_TRUE(Client().Showed(kOffer));
  // The server hears of them again, so a save or a score includes them.
  ASSERT_TRUE(m_quiz.WaitForSent(4));
  const std::vector<std::string> sent = m_quiz.Sent();
  // The restored answer is sent again with its score, 0/1 for "no".
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Question#|1|One?|no|False|0/1|q1|0|False"),
            sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Question#|2|Two?|no|False|0/1|q2|0|False"),
            sent.end());
  // With questions 1 and 2 restored, the window opens on the first unanswered one.
  EXPECT_EQ(Driver().FrameCaption(), "Question: 3 of 3");
  Driver().Previous();
  EXPECT_TRUE(Driver().Option("no")->isChecked());
}

TEST_F(QuizJournalTest, ASavedSessionIsNeverOverwrittenByOlderLocalAnswers) {
  AnswerTwoThenLoseTheConnection();
  Client().Prompts().QueueAnswer(PromptAnswer::Yes);  // resume the server's session
  ASSERT_TRUE(m_quiz.Open(kDocument, "1"));
  ASSERT_TRUE(WaitUntil([&] { return m_quiz.Server().CountOf("GetSession") == 1; }));
  Client().Prompts().QueueAnswer(PromptAnswer::Yes);  // and put back what the journal adds
  // The session holds only q1, answered "yes"; the journal holds q1 and q2, both "no". Only q2 is
  // missing from the session, so the offer counts 1 answer and q1 keeps "yes".
  m_quiz.Server().Send({"SessionData", "", "CurQuestion=q1\r\n|:|\r\n\r\n1|yes|q1|False\r\n", ""});
  ASSERT_TRUE(WaitUntil([&] { return Window() != nullptr && Window()->isVisible(); }));
  EXPECT_TRUE(Client().Showed(
      "This computer kept 1 answer(s) you gave when this test was interrupted. Put them back?"));
  // Two steps back from question 3 reach question 1.
  Driver().Previous();
  Driver().Previous();
  EXPECT_EQ(Driver().FrameCaption(), "Question: 1 of 3");
  EXPECT_TRUE(Driver().Option("yes")->isChecked());
}

TEST_F(QuizJournalTest, DecliningOrScoringLeavesNoJournalBehind) {
  AnswerTwoThenLoseTheConnection();
  ASSERT_TRUE(m_quiz.Open(kDocument));  // the offer is declined
  EXPECT_TRUE(Client().Showed(kOffer));
  ASSERT_TRUE(Driver().ChooseOption("yes"));
  Driver().Next();
  ASSERT_EQ(Journals(), 1u);  // this run's own answers
  for (int position = 2; position <= 3; ++position) {
    ASSERT_TRUE(Driver().ChooseOption("yes"));
    Driver().Next();
  }
  ASSERT_TRUE(WaitUntil([&] { return m_quiz.Server().CountOf("TestScore") == 1; }));
  EXPECT_EQ(Journals(), 1u);  // until the server has the score
  // Only this acknowledgement of the score lets the journal file be removed.
  m_quiz.Server().Send({"Score->OK", "", "", ""});
  EXPECT_TRUE(WaitUntil([&] { return Journals() == 0; }));
}

}  // namespace
}  // namespace orvane::client
