// A student's workstation dies in the middle of a test that keeps no saved sessions; he signs in
// on another one and goes on where he was, with his answers and the time he had left, because
// the server kept the attempt as he went.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <cstdlib>
#include <memory>
#include <utility>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "client/quiz/Quiz.h"
#include "support/client/QuizDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::QuizDriver;
using support::WaitUntil;

// Five questions, five minutes, no saved sessions (header position 9 False).
const QByteArray kTimedQuiz =
    "{HEADER}|Timed Quiz|0|300|True|False|0|False||False|False|False\r\n"
    "q1|Red or blue? Pick red.|1|1|1||red|blue||||0|0|0|\r\n"
    "q2|Up or down? Pick down.|1|1|2||up|down||||0|0|0|\r\n"
    "q3|Left or right? Pick left.|1|1|1||left|right||||0|0|0|\r\n"
    "q4|Yes or no? Pick yes.|1|1|1||yes|no||||0|0|0|\r\n"
    "q5|In or out? Pick in.|1|1|1||in|out||||0|0|0|\r\n";

class ContinueAnywhereEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_server.ImportTest("e2e-timed", kTimedQuiz));
  }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  static client::Quiz* Window(ClientUnderTest& client) { return client.Windows().QuizWindow(); }
  static bool OnQuestion(ClientUnderTest& client, int position) {
    return WaitUntil([&] {
      client::Quiz* quiz = Window(client);
      return quiz != nullptr && quiz->isVisible() &&
             QuizDriver(*quiz).FrameCaption().startsWith(QString("Question: %1 of").arg(position));
    });
  }
  static long long SecondsLeft(ClientUnderTest& client) {
    return Window(client)->findChild<QLabel*>("LimitLabel")->text().toLongLong();
  }

  ServerProcess m_server;
};

TEST_F(ContinueAnywhereEndToEnd, AKilledWorkstationsAttemptGoesOnOnAnother) {
  auto first = std::make_unique<ClientUnderTest>(m_server.Address());
  ASSERT_TRUE(first->LogIn("student1", m_server.Password("student1")));
  ASSERT_TRUE(first->StartTest("e2e-timed"));
  int position = 0;
  for (const char* answer : {"red", "down", "right"}) {
    ASSERT_TRUE(OnQuestion(*first, ++position));
    QuizDriver quiz(*Window(*first));
    ASSERT_TRUE(quiz.ChooseOption(answer)) << answer;
    quiz.Next();
  }
  ASSERT_TRUE(OnQuestion(*first, 4));
  // The answers go out as the client's event loop runs, and the server writes what it was told
  // within about a second.
  WaitUntil([] { return false; }, 1500);
  const long long leftAtTheEnd = SecondsLeft(*first);
  // Torn down without any of its closing steps, as a killed program is: its socket just closes
  // and its local journal stays behind on that workstation.
  first.reset();

  ClientUnderTest second(m_server.Address());
  ASSERT_TRUE(second.LogIn("student1", m_server.Password("student1")));
  // The time limit is announced first, then the attempt is offered.
  second.Prompts().QueueAnswer(client::PromptAnswer::Ok);
  second.Prompts().QueueAnswer(client::PromptAnswer::Yes);
  ASSERT_TRUE(second.StartTest("e2e-timed"));
  ASSERT_TRUE(OnQuestion(second, 4));
  EXPECT_TRUE(
      second.Showed("A session exists for this test. Would you like to resume your last session?"));
  EXPECT_LE(std::abs(SecondsLeft(second) - leftAtTheEnd), 5) << SecondsLeft(second);
  QuizDriver quiz(*Window(second));
  for (const auto& [position, answer] : {std::pair{3, "right"}, {2, "down"}, {1, "red"}}) {
    quiz.Previous();
    ASSERT_TRUE(OnQuestion(second, position));
    ASSERT_NE(quiz.Option(answer), nullptr) << answer;
    EXPECT_TRUE(quiz.Option(answer)->isChecked()) << answer;
  }
}

}  // namespace
}  // namespace orvane::e2e
