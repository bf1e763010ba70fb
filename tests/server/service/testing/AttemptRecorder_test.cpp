#include "server/service/testing/AttemptRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/quiz/Countdown.h"
#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"
#include "support/server/PostgresTestSchema.h"
#include "support/server/ProgramRun.h"
#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::PostgresTestSchema;
using testing::RunProgram;
using testing::ServerHarness;
using testing::TestClient;

// Five single-choice questions of one point each ("a" is right), five minutes to answer them.
constexpr const char* kFiveQuestions =
    "{HEADER}|Five|0|300|True|False|0|False||False|True|False\r\n"
    "q1|One?|1|1|1||a|b||||0|0|0|\r\nq2|Two?|1|1|1||a|b||||0|0|0|\r\n"
    "q3|Three?|1|1|1||a|b||||0|0|0|\r\nq4|Four?|1|1|1||a|b||||0|0|0|\r\n"
    "q5|Five?|1|1|1||a|b||||0|0|0|\r\n";

enum class Storage { Sqlite, Postgres };

// The same server over either store: every rule here must hold through the database, since
// several processes may share it.
class AttemptTest : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    if (GetParam() == Storage::Postgres) {
      if (PostgresTestSchema::ClusterUri().empty()) GTEST_SKIP() << PostgresTestSchema::kNoCluster;
      m_schema = std::make_unique<PostgresTestSchema>();
      m_harness = std::make_unique<ServerHarness>(ServerHarness::OnPostgres{m_schema->Uri()});
    } else {
      m_harness = std::make_unique<ServerHarness>();
    }
    Harness().Storage().PutTest({"t-five", "Five", kFiveQuestions});
    Harness().Storage().GrantTestToGroup("t-five", "Students");
  }

  ServerHarness& Harness() { return *m_harness; }
  std::vector<ScoreRecord> Scores() { return Harness().Storage().ScoresFor("alice"); }

  // Opens the test and answers the first `count` questions, `right` of them rightly.
  std::unique_ptr<TestClient> Answering(int count, int right) {
    auto alice = Harness().SignedIn("alice");
    EXPECT_EQ(alice->Request("GetTest", "t-five").RequestCC, "TestData");
    alice->Post("QuestionOrder", "", "q1,q2,q3,q4,q5");
    for (int position = 1; position <= count; ++position)
      Answer(*alice, position, position <= right);
    return alice;
  }

  static void Answer(TestClient& client, int position, bool rightly) {
    QuestionProgress progress;
    progress.position = position;
    progress.statement = "Question";
    progress.answer = rightly ? "a" : "b";
    progress.correct = rightly;
    progress.correctWeight = rightly ? 1 : 0;
    progress.weight = 1;
    progress.uniqID = "q" + std::to_string(position);
    client.Post("Question#", progress.Param(), progress.Data());
  }

  // Waits until the kept attempt holds that many answers (it is written about once a second).
  std::optional<AttemptRecord> KeptWith(std::size_t answers) {
    for (int tries = 0; tries < 50; ++tries) {
      auto attempt = Harness().Storage().FindAttempt("alice", "t-five");
      if (attempt && SessionData::Parse(attempt->data).answers.size() == answers) return attempt;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }

  std::unique_ptr<PostgresTestSchema> m_schema;
  std::unique_ptr<ServerHarness> m_harness;
};

TEST_P(AttemptTest, AForgedScoreIsRefusedOrRecordedAsTheServersCount) {
  // Never opened in this sign-in: refused, nothing recorded.
  auto alice = Harness().SignedIn("alice");
  EXPECT_EQ(alice->Request("TestScore", "t-five", "5/5").RequestCC, "Error->Other");
  EXPECT_EQ(alice->Request("TestScoreCustom", "t-five", "Passed").RequestCC, "Error->Other");
  EXPECT_TRUE(Scores().empty());
  // Opened, one right answer, a full score claimed: the server's count is the grade.
  auto answering = Answering(1, 1);
  EXPECT_EQ(answering->Request("TestScore", "t-five", "5/5").RequestCC, "Score->OK");
  ASSERT_EQ(Scores().size(), 1u);
  EXPECT_EQ(Scores()[0].Recorded(), "1/5");
  EXPECT_EQ(Scores()[0].score, "5/5");
  EXPECT_TRUE(Scores()[0].Differs());
  // Counted once: the attempt is scored.
  EXPECT_EQ(answering->Request("TestScore", "t-five", "1/5").RequestCC, "Error->Other");
  EXPECT_EQ(Scores().size(), 1u);
}

TEST_P(AttemptTest, TimeUpWithOneOfFiveAnsweredRecordsOneOfFive) {
  auto alice = Answering(1, 1);
  alice->Post("TestState", "Viewing Score");
  // The test window counts only the answered question.
  EXPECT_EQ(alice->Request("TestScore", "t-five", "1/1").RequestCC, "Score->OK");
  ASSERT_EQ(Scores().size(), 1u);
  EXPECT_EQ(Scores()[0].Recorded(), "1/5");
}

TEST_P(AttemptTest, NothingAnsweredRecordsZeroOfItsPossible) {
  auto alice = Answering(0, 0);
  alice->Post("TestState", "Viewing Score");
  // The client sends no score; its next request comes after the server recorded one.
  alice->Request("TestList", "alice");
  ASSERT_EQ(Scores().size(), 1u);
  EXPECT_EQ(Scores()[0].Recorded(), "0/5");
  EXPECT_EQ(Scores()[0].score, "");
  EXPECT_FALSE(Scores()[0].Differs());
}

TEST_P(AttemptTest, AStaleSignInsSaveAndScoreAreRefusedOnceANewerOneWrote) {
  auto older = Answering(2, 2);
  ASSERT_TRUE(KeptWith(2));
  // The student moves to another workstation and takes the attempt up there.
  auto newer = Harness().SignedIn("alice");
  const auto opened = newer->Request("GetTest", "t-five");
  EXPECT_EQ(opened.RequestParam, "1");
  const SessionData resumed = SessionData::Parse(newer->Request("GetSession").RequestData);
  EXPECT_EQ(resumed.answers.size(), 2u);
  Answer(*older, 3, true);
  EXPECT_EQ(older->Request("Session->Save").RequestCC, "Error->Other");
  EXPECT_EQ(older->Request("TestScore", "t-five", "3/3").RequestCC, "Error->Other");
  EXPECT_TRUE(Scores().empty());
  EXPECT_EQ(newer->Request("Session->Save").RequestCC, "SessionSave->OK");
  EXPECT_EQ(newer->Request("TestScore", "t-five", "2/2").RequestCC, "Score->OK");
  ASSERT_EQ(Scores().size(), 1u);
  EXPECT_EQ(Scores()[0].Recorded(), "2/5");
}

TEST_P(AttemptTest, ABootedAttemptCannotBeScoredSavedOrReopened) {
  auto alice = Answering(1, 1);
  const auto booted = RunProgram("boot --user alice" + Harness().DatabaseOptions());
  ASSERT_EQ(booted.exitCode, 0) << booted.output;
  EXPECT_EQ(alice->NextLine(), "BootFromTest []");
  const auto score = alice->Request("TestScore", "t-five", "1/1");
  EXPECT_EQ(score.RequestCC, "Error->Other");
  EXPECT_NE(score.RequestData.find("booted"), std::string::npos) << score.RequestData;
  EXPECT_NE(alice->Request("Session->Save").RequestData.find("booted"), std::string::npos);
  EXPECT_EQ(alice->Request("GetTest", "t-five").RequestCC, "Error->OpenTestDenied");
  // The attempt ends as booted and is offered to no one; a new sign-in starts afresh.
  EXPECT_EQ(Harness().SignedIn("alice")->Request("GetTest", "t-five").RequestParam, "");
  const auto kept = Harness().Storage().FindAttempt("alice", "t-five");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->state, AttemptState::Booted);
  EXPECT_TRUE(Scores().empty());
}

TEST_P(AttemptTest, AWithdrawnAttemptCannotBeScored) {
  auto alice = Answering(1, 1);
  alice->Post("RemoveTestFromUser");
  // The save goes through the same commits as the withdrawal, after it.
  EXPECT_EQ(alice->Request("Session->Save").RequestCC, "Error->Other");
  EXPECT_EQ(alice->Request("TestScore", "t-five", "1/1").RequestCC, "Error->Other");
  EXPECT_TRUE(Scores().empty());
  const auto kept = Harness().Storage().FindAttempt("alice", "t-five");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->state, AttemptState::Withdrawn);
}

TEST_P(AttemptTest, AnUnfinishedAttemptIsResumedElsewhereWithTheServersClock) {
  auto first = Answering(2, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  Answer(*first, 3, false);
  const auto kept = KeptWith(3);
  ASSERT_TRUE(kept);
  EXPECT_GE(kept->secondsUsed, 1);
  first.reset();

  auto second = Harness().SignedIn("alice");
  EXPECT_EQ(second->Request("GetTest", "t-five").RequestParam, "1");
  const SessionData resumed = SessionData::Parse(second->Request("GetSession").RequestData);
  EXPECT_EQ(resumed.answers.size(), 3u);
  EXPECT_EQ(resumed.order, "q1,q2,q3,q4,q5");
  EXPECT_EQ(resumed.curQuestion, "q3");
  std::optional<std::string> timeLeft;
  for (const SessionVariable& variable : resumed.variables) {
    if (variable.name == kTimeLeftVariable) timeLeft = variable.value;
  }
  EXPECT_EQ(timeLeft, std::to_string(300 - kept->secondsUsed));
}

INSTANTIATE_TEST_SUITE_P(Stores, AttemptTest, ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         [](const auto& info) {
                           return info.param == Storage::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace orvane::server
