// A kiosk workstation starts the client with "-launch" and a test: the test opens right after
// the sign-in, and the program ends with the test. What it sent last must reach the server first.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <functional>
#include <string>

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

// Each case names a test id passed after "-launch", the answers to give in it, and the exact
// gradebook text expected afterwards. It also gives the title to look for in a later sign-in's
// list and whether that title must be gone.
struct KioskCase {
  const char* name;
  const char* testId;
  /// Answers every question, pressing Next after each.
  std::function<void(QuizDriver&)> answer;
  const char* gradebook;
  /// A test taken once only must also have left the student's list.
  const char* listedName;
  bool withdrawn;
};

class LaunchEndToEnd : public testing::TestWithParam<KioskCase> {};

TEST_P(LaunchEndToEnd, WhatTheTestSentReachesTheServerBeforeTheProgramEnds) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  {
    // The inner block destroys the client before the gradebook is read, so the check sees only
    // what reached the server by the time the program ended.
    ClientUnderTest client(server.Address(), std::string("-launch ") + GetParam().testId);
    ASSERT_TRUE(client.SubmitLogin("student1", server.Password("student1")));
    ASSERT_TRUE(WaitUntil([&] {
      return client.Windows().QuizWindow() != nullptr && client.Windows().QuizWindow()->isVisible();
    }));
    QuizDriver driver(*client.Windows().QuizWindow());
    GetParam().answer(driver);
    // Endings() equal to one means the launched program has ended once, with the test; the wait
    // allows up to 20000 ms.
    ASSERT_TRUE(WaitUntil([&] { return client.Endings() == 1; }, 20000));
    support::QuizHarness::CloseReports();
  }
  EXPECT_EQ(server.ScoresOf("student1"), GetParam().gradebook);

  // This client is started without "-launch" and signs in normally, so its list shows what the
  // server offers after the test.
  ClientUnderTest later(server.Address());
  ASSERT_TRUE(later.LogIn("student1", server.Password("student1")));
  EXPECT_EQ(later.ListedTests().contains(GetParam().listedName), !GetParam().withdrawn);
}

// A failed ASSERT returns from Choose only, skipping Next; the option text is streamed into the
// failure message.
void Choose(QuizDriver& driver, const char* option) {
  ASSERT_TRUE(driver.ChooseOption(option)) << option;
  driver.Next();
}

INSTANTIATE_TEST_SUITE_P(
    Tests, LaunchEndToEnd,
    testing::Values(KioskCase{"Scored", "demo-arithmetic",
                              [](QuizDriver& driver) {
                                Choose(driver, "5");
                                Choose(driver, "42");
                                Choose(driver, "6");
                                driver.Type("100");
                                driver.Next();
                              },
                              "demo-arithmetic\tArithmetic Warm-up\t5/5\tTestScore\n",
                              "Arithmetic Warm-up", false},
                    KioskCase{"ScoredAndWithdrawn", "demo-lab-safety",
                              [](QuizDriver& driver) {
                                Choose(driver, "Whenever an experiment is running in the room");
                                Choose(driver, "Tell the teacher at once");
                                // Both entries are toggled on one question before a single Next,
                                // unlike Choose, which presses Next itself.
                                ASSERT_TRUE(driver.ToggleEntry("Eating or drinking"));
                                ASSERT_TRUE(driver.ToggleEntry("Running"));
                                driver.Next();
                                Choose(driver, "Hide under the bench");
                              },
                              "demo-lab-safety\tLab Safety Induction\t6/7\tTestScore\n",
                              "Lab Safety Induction", true}),
    [](const testing::TestParamInfo<KioskCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::e2e
