/*
 * Tests how ScoreService stores and confirms scores. Scores are read back through a separate store
 * on the same file, so only committed rows count. The tests cover refused scores, withdrawing the
 * open test, preview tests that keep no trace, and a case table. That table drives the service
 * directly to check when the connection's recording of the open test is reset.
 */
#include "server/service/ScoreService.h"

#include <gtest/gtest.h>

#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServerHarness;

class ScoreServiceTest : public ::testing::Test {
 protected:
  // What another process reading the database sees: only what was committed.
  std::vector<ScoreRecord> CommittedScores(const std::string& user) {
    // A second store on the same database path, opened after the reply, sees only rows already
    // committed.
    SqliteStore reader(harness.DatabasePath());
    return reader.ScoresFor(user);
  }

  ServerHarness harness;
};

TEST_F(ScoreServiceTest, ScoreIsCommittedBeforeItIsConfirmed) {
  auto client = harness.SignedIn("alice");
  // The test is opened first, as a client would before scoring it.
  ASSERT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_EQ(client->Request("TestScore", "t-students", "3/4").RequestCC, "Score->OK");
  EXPECT_EQ(
      CommittedScores("alice"),
      (std::vector<ScoreRecord>{{"alice", "t-students", "Student Test", "3/4", "TestScore"}}));
  // A custom score is kept as free text, '|' included.
  EXPECT_EQ(client->Request("TestScoreCustom", "t-students", "Passed | with merit").RequestCC,
            "Score->OK");
  ASSERT_EQ(CommittedScores("alice").size(), 2u);
  EXPECT_EQ(CommittedScores("alice")[1].score, "Passed | with merit");
  EXPECT_EQ(CommittedScores("alice")[1].kind, "TestScoreCustom");
}

TEST_F(ScoreServiceTest, ScoresForOtherTestsOrUnreadableOnesAreRefusedAndNotStored) {
  struct Row {
    const char* code;
    const char* test;
    const char* data;
  };
  // Each row breaks one rule: a test not granted to alice's group, an unknown test, an empty test
  // id, or a score that is not two numbers around one '/'.
  const Row rows[] = {
      {"TestScore", "t-admins", "1/1"},     {"TestScore", "no-such-test", "1/1"},
      {"TestScoreCustom", "", "A"},         {"TestScore", "t-students", "three/four"},
      {"TestScore", "t-students", "3/"},    {"TestScore", "t-students", ""},
      {"TestScore", "t-students", "3/4/5"},
  };
  auto client = harness.SignedIn("alice");
  for (const Row& row : rows) {
    auto reply = client->Request(row.code, row.test, row.data);
    EXPECT_EQ(reply.RequestCC, "Error->Other") << row.code << " " << row.test << " " << row.data;
  }
  EXPECT_TRUE(CommittedScores("alice").empty());
}

TEST_F(ScoreServiceTest, WithdrawnTestIsNeitherListedNorOpenedForThatUser) {
  auto alice = harness.SignedIn("alice");
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  ASSERT_EQ(alice->Request("TestScore", "t-students", "1/1").RequestCC, "Score->OK");
  // Withdraws the test alice has open, here t-students.
  alice->Post("RemoveTestFromUser");
  // The withdrawal has no reply of its own; the next request is answered as usual.
  EXPECT_EQ(alice->Request("TestList", "alice").RequestData, "");
  EXPECT_EQ(alice->Request("GetTest", "t-students").RequestCC, "Error->OpenTestDenied");
  // It stays withdrawn on a new connection, and bob of the same group keeps it.
  EXPECT_EQ(harness.SignedIn("alice")->Request("GetTest", "t-students").RequestCC,
            "Error->OpenTestDenied");
  EXPECT_EQ(harness.SignedIn("bob")->Request("GetTest", "t-students").RequestCC, "TestData");
}

TEST_F(ScoreServiceTest, APreviewIsAnsweredButKeepsNoScoreNoSessionAndNoWithdrawal) {
  {
    SqliteStore author(harness.DatabasePath());
    // The fourth field marks the test as a preview.
    author.PutTest({"t-try", "Try Out", "{HEADER}|Try Out\r\nq1|One?\r\n", true});
    author.GrantTestToGroup("t-try", "Students");
    // A saved session already exists before alice connects.
    author.SaveSession("alice", "t-try", "saved half way");
  }
  auto alice = harness.SignedIn("alice");
  // A preview is listed under its name with " (preview)" added.
  EXPECT_NE(alice->Request("TestList", "alice").RequestData.find("Try Out (preview)"),
            std::string::npos);
  ASSERT_EQ(alice->Request("GetTest", "t-try").RequestCC, "TestData");
  EXPECT_EQ(alice->Request("TestScore", "t-try", "1/1").RequestCC, "Score->OK");
  alice->Post("RemoveTestFromUser");
  // The preview opens again after the withdrawal request.
  EXPECT_EQ(alice->Request("GetTest", "t-try").RequestCC, "TestData");
  EXPECT_TRUE(CommittedScores("alice").empty());
  // The session saved before the score is gone afterwards.
  EXPECT_FALSE(SqliteStore(harness.DatabasePath()).FindSession("alice", "t-try"));
}

TEST_F(ScoreServiceTest, WithdrawalWithNoTestOpenChangesNothing) {
  auto alice = harness.SignedIn("alice");
  alice->Post("RemoveTestFromUser");
  EXPECT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
}

// One case: the test that gets the score, the reply code expected and whether the recording of the
// open test survives.
struct RecordingAfterScoreCase {
  const char* name;
  const char* test;
  const char* replyCode;
  bool recordingKept;
};

class RecordingAfterScoreTest : public ::testing::TestWithParam<RecordingAfterScoreCase> {};

// What was recorded for the open test is the connection's own and never sent back, so only
// the session shows that a score for that test starts it afresh and leaves it alone otherwise.
TEST_P(RecordingAfterScoreTest, OnlyAScoreForTheOpenTestStartsItsRecordingAfresh) {
  // The service is registered on a harness of its own and given requests directly, which exposes
  // the connection's SessionState to the test.
  testing::ServiceHarness<> harness;
  harness.Storage().PutTest({"t-extra", "Extra Test", "{HEADER}|Extra Test\r\nq1|Three?\r\n"});
  harness.Storage().GrantTestToGroup("t-extra", "Students");
  ScoreService scores(harness.Context());
  scores.Register(harness.Routes());
  FakeRequest sender = harness.SignedIn("alice");
  SessionState& session = sender.Session();
  // The open test carries a question order and a state, so a reset shows in both.
  session.OpenTest("t-students");
  session.progress.order = "q1";
  session.testState = "Correct #1";

  harness.Dispatch(sender, "TestScore", GetParam().test, "1/1");
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0].RequestCC, GetParam().replyCode);
  // The open test stays t-students in every case; only its recording may be cleared.
  EXPECT_EQ(session.testId, "t-students");
  EXPECT_EQ(session.progress.order.has_value(), GetParam().recordingKept);
  EXPECT_EQ(session.testState.empty(), !GetParam().recordingKept);
}

// Only a score for the open test clears the recording; a score for another granted test or a
// refused score leaves it.
INSTANTIATE_TEST_SUITE_P(
    Tests, RecordingAfterScoreTest,
    ::testing::Values(RecordingAfterScoreCase{"OpenTest", "t-students", "Score->OK", false},
                      RecordingAfterScoreCase{"OtherTest", "t-extra", "Score->OK", true},
                      RecordingAfterScoreCase{"Refused", "t-admins", "Error->Other", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
