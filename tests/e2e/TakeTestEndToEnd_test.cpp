// The real client takes the demo's test of every question type against the real server: the
// pictures come from the server, the score lands in the gradebook, and a saved session comes
// back with its answers.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "TestTaker.h"
#include "client/quiz/Quiz.h"
#include "client/signin/TestList.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::QuizDriver;
using support::WaitUntil;

const QString kAllTypes = "demo-all-types";

// The answers follow question order, one per question; the finishing summary is expected to read
// "9 of 9", so this list must match the test's question count.
const std::vector<Answer> kAllTypesAnswers{
    Choose("Mars"),
    Choose("5 cm"),
    Type("Shakespeare"),
    Check({"Dolphin", "Bat", "Horse"}),
    Type("The Earth's axis is tilted, so as it orbits the Sun each half of the Earth leans towards "
         "the Sun for part of the year."),
    Choose("Hydrogen"),
    Choose("Green"),
    Choose("Ireland"),
    Choose("Very confident"),
};

// The Check answer toggles two entries on the same question.
const std::vector<Answer> kLabSafetyAnswers{
    Choose("Whenever an experiment is running in the room"),
    Choose("Tell the teacher at once"),
    Check({"Eating or drinking", "Running"}),
    Choose("Hide under the bench"),
};

class TakeTestEndToEnd : public testing::Test {
 protected:
  // Every test gets a fresh server and database and starts signed in as student1.
  void SetUp() override {
    ASSERT_TRUE(m_server.Start());
    m_client = std::make_unique<ClientUnderTest>(m_server.Address());
    ASSERT_TRUE(m_client->LogIn("student1", m_server.Password("student1")));
  }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  client::Quiz* Window() { return m_client->Windows().QuizWindow(); }
  // A new TestTaker is built on each call; it holds only a reference to the client, so nothing
  // carries over between calls.
  bool OnQuestion(int position) { return TestTaker(*m_client).OnQuestion(position); }
  void AnswerInOrder(const std::vector<Answer>& answers,
                     const std::function<void(int position)>& check = {}) {
    TestTaker(*m_client).AnswerInOrder(answers, check);
  }
  bool PictureShown() {
    return WaitUntil([&] {
      // isVisibleTo the window counts the picture label as shown when the window itself makes it
      // visible.
      return Window() != nullptr && Window()->findChild<QLabel*>("QImage")->isVisibleTo(Window());
    });
  }

  // Members are destroyed in reverse order, so the client goes before the server it talks to.
  ServerProcess m_server;
  std::unique_ptr<ClientUnderTest> m_client;
};

TEST_F(TakeTestEndToEnd, EveryQuestionTypeAnsweredEarnsFullMarksInTheGradebook) {
  ASSERT_TRUE(m_client->StartTest(kAllTypes));
  AnswerInOrder(kAllTypesAnswers, [&](int position) {
    // The pictures come from the server.
    if (position == 2 || position == 8) {
      EXPECT_TRUE(PictureShown()) << position;
    }
  });

  // The score is committed before the server confirms it, and the confirmation brings the list.
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
  client::TestReport* report = support::QuizHarness::OpenReport();
  ASSERT_NE(report, nullptr);
  // The list window's waiting message shows that the confirmation has asked for the list again.
  ASSERT_TRUE(WaitUntil([&] {
    client::TestList* list = m_client->Windows().TestListWindow();
    return list != nullptr &&
           list->findChild<QLabel*>("WMsg")->text() == "Waiting for test list. Please Wait...";
  }));
  // The gradebook text is compared in full, so any extra line fails the test.
  EXPECT_EQ(m_server.ScoresOf("student1"),
            "demo-all-types\tAll Question Types\t16/16\tTestScore\n");
  // The one box is the finishing summary, answered Submit.
  EXPECT_EQ(m_client->Prompts().Texts(),
            std::vector<QString>{"9 of 9 answered. Submit your answers for scoring now?"});
}

TEST_F(TakeTestEndToEnd, ATestTakenOnceOnlyIsScoredAndLeavesTheList) {
  ASSERT_TRUE(m_client->StartTest("demo-lab-safety"));
  AnswerInOrder(kLabSafetyAnswers);

  // The score and the withdrawal go out together; the score must not be lost to the withdrawal.
  ASSERT_TRUE(WaitUntil([&] {
    // Requiring a non-empty list keeps an empty list, shown before the reply arrives, from passing
    // as a withdrawal.
    return Window() == nullptr && m_client->ListedTests().size() > 0 &&
           !m_client->ListedTests().contains("Lab Safety Induction");
  }));
  // The other test stays listed, so only the test taken once was withdrawn.
  EXPECT_TRUE(m_client->ListedTests().contains("All Question Types"));
  EXPECT_EQ(m_server.ScoresOf("student1"),
            "demo-lab-safety\tLab Safety Induction\t6/7\tTestScore\n");
}

TEST_F(TakeTestEndToEnd, ASavedSessionResumesWithItsAnswers) {
  ASSERT_TRUE(m_client->StartTest(kAllTypes));
  // Only the first three questions are answered, which leaves the window on question 4.
  AnswerInOrder({kAllTypesAnswers.begin(), kAllTypesAnswers.begin() + 3});
  ASSERT_TRUE(OnQuestion(4));
  Window()->findChild<QAction*>("mnuSaveSession")->trigger();
  ASSERT_TRUE(WaitUntil([&] { return m_client->Showed("Session Saved Successfully!"); }));
  ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));

  // The Yes is queued before the start, so the resume question is answered Yes.
  m_client->Prompts().QueueAnswer(client::PromptAnswer::Yes);
  ASSERT_TRUE(m_client->StartTest(kAllTypes));
  ASSERT_TRUE(OnQuestion(4));
  EXPECT_TRUE(m_client->Showed(
      "A session exists for this test. Would you like to resume your last session?"));
  QuizDriver quiz(*Window());
  // Going back twice checks that the saved typed answer and the saved choice both came back.
  quiz.Previous();
  ASSERT_TRUE(OnQuestion(3));
  EXPECT_EQ(quiz.Find<QLineEdit>("AnswerFill")->text(), "Shakespeare");
  quiz.Previous();
  ASSERT_TRUE(OnQuestion(2));
  ASSERT_NE(quiz.Option("5 cm"), nullptr);
  EXPECT_TRUE(quiz.Option("5 cm")->isChecked());
}

}  // namespace
}  // namespace orvane::e2e
