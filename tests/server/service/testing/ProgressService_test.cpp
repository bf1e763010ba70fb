/*
 * Tests how a connection records progress on an opened test and saves it as a resumable session. A
 * client opens a test with GetTest and posts reports that get no reply: QuestionOrder, Question#,
 * TestState and Session->VariableChange. Session->Save then stores the recording. A later GetTest
 * for that test answers "1" in its param when a saved session exists, and GetSession returns it.
 * The parameterised test drives a service harness with AttemptRecorder, ProgressService and
 * ScoreService and inspects the connection's SessionState directly.
 */
#include "server/service/testing/ProgressService.h"

#include <gtest/gtest.h>

#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionData.h"
#include "server/service/testing/ScoreService.h"
#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServerHarness;
using testing::TestClient;

// A skipped report is marked incorrect with correct weight 0; otherwise it is correct with weight
// 1 of 1. The statement carries a pipe so the report's field separation is exercised.
QuestionProgress Progress(long long position, const std::string& uniqID, const std::string& answer,
                          bool skipped = false) {
  QuestionProgress progress;
  progress.position = position;
  progress.statement = "Statement | " + uniqID;
  progress.answer = answer;
  progress.correct = !skipped;
  progress.correctWeight = skipped ? 0 : 1;
  progress.weight = 1;
  progress.uniqID = uniqID;
  progress.skipped = skipped;
  return progress;
}

// Post waits for no reply, because reports are never answered; Param() and Data() give the
// report's parameter and payload.
void Report(TestClient& client, const QuestionProgress& progress) {
  client.Post("Question#", progress.Param(), progress.Data());
}

class ProgressServiceTest : public ::testing::Test {
 protected:
  // Alice opens the student test and reports two questions, a variable and the order.
  std::unique_ptr<TestClient> MidwayThroughTheTest() {
    // An empty param on GetTest means alice has no saved session yet.
    auto client = harness.SignedIn("alice");
    EXPECT_EQ(client->Request("GetTest", "t-students").RequestParam, "");
    client->Post("QuestionOrder", "", "q2,q1");
    Report(*client, Progress(1, "q2", "first try"));
    client->Post("TestState", "Correct #1");
    // The second report for q2 replaces the first; Expected holds only "Paris | France" for q2.
    Report(*client, Progress(1, "q2", "Paris | France"));
    client->Post("Session->VariableChange", "Count", "3");
    Report(*client, Progress(2, "q1", "", true));
    // "count" updates the variable first named "Count": Expected has Count = 4, so names match
    // without regard to case and keep their first spelling.
    client->Post("Session->VariableChange", "count", "4");
    return client;
  }

  // The current question is the last one reported (q1), and answers are kept in the order their
  // questions were first reported. The last field of each answer follows the report's skipped
  // flag.
  static SessionData Expected() {
    SessionData session;
    session.curQuestion = "q1";
    session.variables = {{"Count", "4"}};
    session.order = "q2,q1";
    session.answers = {{"q2", "Paris | France", "q2", false}, {"q1", "", "q1", true}};
    return session;
  }

  ServerHarness harness;
};

TEST_F(ProgressServiceTest, SavedSessionIsOfferedAndSentBackAsReported) {
  EXPECT_EQ(MidwayThroughTheTest()->Request("Session->Save").RequestCC, "SessionSave->OK");

  auto resumed = harness.SignedIn("alice");
  auto test = resumed->Request("GetTest", "t-students");
  EXPECT_EQ(test.RequestCC, "TestData");
  // "1" in the param tells the client a saved session waits for this test.
  EXPECT_EQ(test.RequestParam, "1");
  auto session = resumed->Request("GetSession");
  EXPECT_EQ(session.RequestCC, "SessionData");
  EXPECT_EQ(SessionData::Parse(session.RequestData), Expected());
  // The session is alice's own.
  EXPECT_EQ(harness.SignedIn("bob")->Request("GetTest", "t-students").RequestParam, "");
}

TEST_F(ProgressServiceTest, ResumedSessionGoesOnFromWhereItWasSaved) {
  MidwayThroughTheTest()->Request("Session->Save");
  auto resumed = harness.SignedIn("alice");
  resumed->Request("GetTest", "t-students");
  resumed->Request("GetSession");
  // After GetSession, reports go onto the restored recording, so this answer replaces q1's skipped
  // entry and q2 stays as saved.
  Report(*resumed, Progress(2, "q1", "Rome"));
  ASSERT_EQ(resumed->Request("Session->Save").RequestCC, "SessionSave->OK");

  auto again = harness.SignedIn("alice");
  again->Request("GetTest", "t-students");
  SessionData expected = Expected();
  expected.answers[1] = {"q1", "Rome", "q1", false};
  EXPECT_EQ(SessionData::Parse(again->Request("GetSession").RequestData), expected);
}

TEST_F(ProgressServiceTest, OpeningTheTestAgainWithoutResumingRecordsAfresh) {
  auto client = MidwayThroughTheTest();
  // Opening the test again without GetSession starts an empty recording, so the next save
  // overwrites the session with q1 alone.
  client->Request("GetTest", "t-students");
  Report(*client, Progress(1, "q1", "new"));
  ASSERT_EQ(client->Request("Session->Save").RequestCC, "SessionSave->OK");
  client->Request("GetTest", "t-students");
  SessionData expected;
  expected.curQuestion = "q1";
  expected.answers = {{"q1", "new", "q1", false}};
  EXPECT_EQ(SessionData::Parse(client->Request("GetSession").RequestData), expected);
}

TEST_F(ProgressServiceTest, ScoreEndsTheSavedSession) {
  auto client = MidwayThroughTheTest();
  ASSERT_EQ(client->Request("Session->Save").RequestCC, "SessionSave->OK");
  ASSERT_EQ(client->Request("GetTest", "t-students").RequestParam, "1");
  ASSERT_EQ(client->Request("TestScore", "t-students", "1/1").RequestCC, "Score->OK");
  // After a score is accepted, GetTest no longer offers a session.
  EXPECT_EQ(client->Request("GetTest", "t-students").RequestParam, "");
}

TEST_F(ProgressServiceTest, WithNoTestOpenOrNothingSavedThereIsNoSession) {
  auto client = harness.SignedIn("alice");
  // Reports before any test is opened are dropped without a reply.
  client->Post("QuestionOrder", "", "q1");
  Report(*client, Progress(1, "q1", "x"));
  // Saving with no test open is refused, yet GetSession still answers SessionData, with an empty
  // current question.
  EXPECT_EQ(client->Request("Session->Save").RequestCC, "Error->Other");
  auto empty = client->Request("GetSession");
  EXPECT_EQ(empty.RequestCC, "SessionData");
  EXPECT_EQ(SessionData::Parse(empty.RequestData).curQuestion, "");

  client->Request("GetTest", "t-students");
  auto nothingSaved = client->Request("GetSession");
  EXPECT_EQ(SessionData::Parse(nothingSaved.RequestData).curQuestion, "");
}

TEST_F(ProgressServiceTest, UnreadableReportsAreDroppedAndTheRestIsKept) {
  auto client = harness.SignedIn("alice");
  client->Request("GetTest", "t-students");
  Report(*client, Progress(1, "q1", "kept"));
  // A non-numeric position, too few fields, a state without a number and a variable without a name
  // are each dropped, while the earlier good report survives the save.
  client->Post("Question#", "one", Progress(1, "q1", "x").Data());
  client->Post("Question#", "1", "too|few|fields");
  client->Post("TestState", "Nonsense");
  client->Post("Session->VariableChange", "", "no name");
  ASSERT_EQ(client->Request("Session->Save").RequestCC, "SessionSave->OK");
  client->Request("GetTest", "t-students");
  SessionData expected;
  expected.curQuestion = "q1";
  expected.answers = {{"q1", "kept", "q1", false}};
  EXPECT_EQ(SessionData::Parse(client->Request("GetSession").RequestData), expected);
}

// order and testState hold the expected values after the dispatch; a nullopt order means no order
// was recorded.
struct RecordingCase {
  const char* name;
  bool testOpen;
  const char* code;
  const char* param;
  const char* data;
  std::optional<std::string> order;
  std::string testState;
};

class RecordingTest : public ::testing::TestWithParam<RecordingCase> {};

// The test state is kept for the connection but never sent back, so only the session shows
// what a report changed.
TEST_P(RecordingTest, ReportsChangeOnlyTheOpenTestsRecording) {
  testing::ServiceHarness<> harness;
  AttemptRecorder attempts(harness.Context());
  ProgressService progress(harness.Context(), attempts);
  progress.Register(harness.Routes());
  // The test state is the end's business: "Viewing Score" may record a score.
  ScoreService scores(harness.Context());
  scores.Register(harness.Routes());
  FakeRequest sender = harness.SignedIn("alice");
  SessionState& session = sender.Session();
  // A test is opened directly on the session, and the state is preset so that an unreadable state
  // can be seen to leave it unchanged.
  if (GetParam().testOpen) {
    session.OpenTest("t-students");
    session.testState = "Incorrect #2";
  }
  harness.Dispatch(sender, GetParam().code, GetParam().param, GetParam().data);
  // No report gets an answer, whether it is applied or dropped.
  EXPECT_TRUE(sender.Replies().empty());
  EXPECT_EQ(session.progress.Data().order, GetParam().order);
  EXPECT_EQ(session.testState, GetParam().testState);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, RecordingTest,
    ::testing::Values(
        RecordingCase{"State", true, "TestState", "Correct #3", "", std::nullopt, "Correct #3"},
        RecordingCase{"UnreadableState", true, "TestState", "Correct", "", std::nullopt,
                      "Incorrect #2"},
        RecordingCase{"StateWithNoTestOpen", false, "TestState", "Correct #3", "", std::nullopt,
                      ""},
        RecordingCase{"Order", true, "QuestionOrder", "", "q2,q1", "q2,q1", "Incorrect #2"},
        RecordingCase{"OrderWithNoTestOpen", false, "QuestionOrder", "", "q2,q1", std::nullopt,
                      ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
