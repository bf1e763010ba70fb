/*
 * Tests the score commands end to end through a server harness. The database is read back through
 * a separate SqliteStore, so only committed rows count. A score is accepted only after the user
 * opened that test with GetTest, and each further score needs another GetTest. TestScore carries
 * "earned/total" and TestScoreCustom carries free text. The tests also cover RemoveTestFromUser,
 * once-only tests withdrawn at their first score, flagging claimed scores that the reported
 * answers do not give, long custom text, previews that keep nothing, and how a score resets the
 * connection's recording.
 */
#include "server/service/testing/ScoreService.h"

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
    SqliteStore reader(harness.DatabasePath());
    return reader.ScoresFor(user);
  }

  ServerHarness harness;
};

TEST_F(ScoreServiceTest, ScoreIsCommittedBeforeItIsConfirmed) {
  auto client = harness.SignedIn("alice");
  ASSERT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_EQ(client->Request("TestScore", "t-students", "0/1").RequestCC, "Score->OK");
  EXPECT_EQ(CommittedScores("alice"),
            (std::vector<ScoreRecord>{
                {"alice", "t-students", "Student Test", "0/1", "TestScore", "0/1"}}));
  // A second score needs a second attempt.
  ASSERT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_EQ(client->Request("TestScoreCustom", "t-students", "Passed | with merit").RequestCC,
            "Score->OK");
  // The custom text keeps its pipe, and kind records which command sent it.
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
  const Row rows[] = {
      {"TestScore", "t-admins", "1/1"},
      {"TestScore", "no-such-test", "1/1"},
      {"TestScoreCustom", "", "A"},
      {"TestScore", "t-students", "three/four"},
      {"TestScore", "t-students", "3/"},
      {"TestScore", "t-students", ""},
      {"TestScore", "t-students", "3/4/5"},
      {"TestScore", "t-students", "0/0"},
      {"TestScore", "t-students", "1000000/1"},
      {"TestScore", "t-students", "-5/3"},
      {"TestScore", "t-students", "2/1"},
  };
  // No GetTest is sent on this connection; every row is answered Error->Other and nothing reaches
  // the database.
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
  // Post is used because the withdrawal gets no reply.
  alice->Post("RemoveTestFromUser");
  // The withdrawal has no reply of its own; the next request is answered as usual.
  EXPECT_EQ(alice->Request("TestList", "alice").RequestData, "");
  EXPECT_EQ(alice->Request("GetTest", "t-students").RequestCC, "Error->OpenTestDenied");
  // It stays withdrawn on a new connection, and bob of the same group keeps it.
  EXPECT_EQ(harness.SignedIn("alice")->Request("GetTest", "t-students").RequestCC,
            "Error->OpenTestDenied");
  // The withdrawal is per user: bob, in the same group, still opens the test.
  EXPECT_EQ(harness.SignedIn("bob")->Request("GetTest", "t-students").RequestCC, "TestData");
}

// Three points to earn on a test taken once only.
class AuditedScoreTest : public ScoreServiceTest {
 protected:
  // The test is written through a separate store before any client signs in, so it is in the
  // database when alice or bob opens it.
  AuditedScoreTest() {
    SqliteStore author(harness.DatabasePath());
    author.PutTest({"t-once", "Once",
                    "{HEADER}|Once|0|0|True|False|0|True||True|True|False\r\n"
                    "sum|What is 2 + 3?|1|3|1||5|4|6|||0|0|0|\r\n"});
    author.GrantTestToGroup("t-once", "Students");
  }
};

TEST_F(AuditedScoreTest, AScoreTheReportedAnswersDoNotGiveIsFlaggedAndAnHonestOneIsNot) {
  struct Row {
    const char* user;
    const char* answer;
    const char* claimed;
    bool differs;
  };
  // Both claim 3/3 and each stored score is the claim as sent. Alice's reported answer "5" gives
  // that score and is not flagged; bob's "4" does not, so his score is flagged.
  for (const Row& row : {Row{"alice", "5", "3/3", false}, Row{"bob", "4", "3/3", true}}) {
    auto client = harness.SignedIn(row.user);
    ASSERT_EQ(client->Request("GetTest", "t-once").RequestCC, "TestData");
    client->Post("Question#", "1",
                 std::string("What is 2 + 3?|") + row.answer + "|True|3/3|sum|0|False");
    EXPECT_EQ(client->Request("TestScore", "t-once", row.claimed).RequestCC, "Score->OK");
    const std::vector<ScoreRecord> scores = CommittedScores(row.user);
    ASSERT_EQ(scores.size(), 1u) << row.user;
    EXPECT_EQ(scores[0].score, row.claimed);
    // Differs() compares the claim with recount, which is printed on failure.
    EXPECT_EQ(scores[0].Differs(), row.differs) << row.user << " " << scores[0].recount;
  }
}

TEST_F(AuditedScoreTest, AOnceOnlyTestIsWithdrawnAtItsFirstScoreWithoutTheClientAsking) {
  auto alice = harness.SignedIn("alice");
  ASSERT_EQ(alice->Request("GetTest", "t-once").RequestCC, "TestData");
  ASSERT_EQ(alice->Request("TestScore", "t-once", "3/3").RequestCC, "Score->OK");
  // A second score with no new GetTest is refused; the test is already withdrawn, and only the
  // first score is stored.
  EXPECT_EQ(alice->Request("TestScore", "t-once", "3/3").RequestCC, "Error->Other");
  EXPECT_EQ(alice->Request("GetTest", "t-once").RequestCC, "Error->OpenTestDenied");
  EXPECT_EQ(CommittedScores("alice").size(), 1u);
}

TEST_F(ScoreServiceTest, ALongCustomScoreIsCutNotLost) {
  auto alice = harness.SignedIn("alice");
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  // 100 KiB of text is accepted and stored cut to maxCustomScoreLength of a default ServerConfig.
  EXPECT_EQ(alice->Request("TestScoreCustom", "t-students", std::string(100 * 1024, 'A')).RequestCC,
            "Score->OK");
  ASSERT_EQ(CommittedScores("alice").size(), 1u);
  EXPECT_EQ(CommittedScores("alice")[0].score,
            std::string(ServerConfig{}.maxCustomScoreLength, 'A'));
}

TEST_F(ScoreServiceTest, APreviewIsAnsweredButKeepsNoScoreNoSessionAndNoWithdrawal) {
  {
    SqliteStore author(harness.DatabasePath());
    author.PutTest({"t-try", "Try Out", "{HEADER}|Try Out\r\nq1|One?\r\n", true});
    author.GrantTestToGroup("t-try", "Students");
    author.SaveSession("alice", "t-try", "saved half way");
  }
  auto alice = harness.SignedIn("alice");
  EXPECT_NE(alice->Request("TestList", "alice").RequestData.find("Try Out (preview)"),
            std::string::npos);
  ASSERT_EQ(alice->Request("GetTest", "t-try").RequestCC, "TestData");
  // The preview's score is answered OK, but no row is stored, and the withdrawal that follows is
  // ignored.
  EXPECT_EQ(alice->Request("TestScore", "t-try", "1/1").RequestCC, "Score->OK");
  alice->Post("RemoveTestFromUser");
  EXPECT_EQ(alice->Request("GetTest", "t-try").RequestCC, "TestData");
  EXPECT_TRUE(CommittedScores("alice").empty());
  // The session seeded above is gone after the preview's score.
  EXPECT_FALSE(SqliteStore(harness.DatabasePath()).FindSession("alice", "t-try"));
}

TEST_F(ScoreServiceTest, WithdrawalWithNoTestOpenChangesNothing) {
  auto alice = harness.SignedIn("alice");
  // The withdrawal is posted before any test is opened, and t-students still opens afterwards.
  alice->Post("RemoveTestFromUser");
  EXPECT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
}

struct RecordingAfterScoreCase {
  const char* name;
  const char* test;
  const char* replyCode;
  bool recordingKept;
};

class RecordingAfterScoreTest : public ::testing::TestWithParam<RecordingAfterScoreCase> {};

// What was recorded for the open test is the connection's own and never sent back, so only
// the session shows that a score for that test starts it afresh; a score for any other test is
// refused and leaves it alone.
TEST_P(RecordingAfterScoreTest, OnlyAScoreForTheOpenTestStartsItsRecordingAfresh) {
  testing::ServiceHarness<> harness;
  // t-extra is granted to Students, so the OtherTest case is refused only because it is not the
  // open test.
  harness.Storage().PutTest({"t-extra", "Extra Test", "{HEADER}|Extra Test\r\nq1|Three?\r\n"});
  harness.Storage().GrantTestToGroup("t-extra", "Students");
  ScoreService scores(harness.Context());
  scores.Register(harness.Routes());
  FakeRequest sender = harness.SignedIn("alice");
  SessionState& session = sender.Session();
  // The test is opened directly on the session with an order and a state, so clearing them can be
  // seen.
  session.OpenTest("t-students");
  session.progress.SetOrder("q1");
  session.testState = "Correct #1";

  harness.Dispatch(sender, "TestScore", GetParam().test, "1/1");
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0].RequestCC, GetParam().replyCode);
  // The open test stays t-students in every case.
  EXPECT_EQ(session.testId, "t-students");
  // An accepted score clears both the order and the state, and a refusal keeps both.
  EXPECT_EQ(session.progress.Data().order.has_value(), GetParam().recordingKept);
  EXPECT_EQ(session.testState.empty(), !GetParam().recordingKept);
}

INSTANTIATE_TEST_SUITE_P(
    Tests, RecordingAfterScoreTest,
    ::testing::Values(RecordingAfterScoreCase{"OpenTest", "t-students", "Score->OK", false},
                      RecordingAfterScoreCase{"OtherTest", "t-extra", "Error->Other", true},
                      RecordingAfterScoreCase{"Refused", "t-admins", "Error->Other", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
