/*
 * Checks that an administrator who sends "AdminListenTest" for a test hears a UserAdd row for each
 * connection taking it, a UserUpdate row as one answers, and a UserRemove row as one scores,
 * leaves, signs out or disconnects, and that "TestwideMessage" reaches only that test's takers.
 * The fixture moves takers by hand: it changes a session, then reports a ClientActivity for that
 * sender. Heard returns only what came since its last call, so a bare call drops earlier lines.
 * The last two tests run the whole server, where real requests drive the same reports.
 */
#include "server/service/admin/ServerViewFeed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/quiz/QuestionProgress.h"
#include "support/server/ReplyLines.h"
#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using ::testing::ElementsAre;
using testing::FakeRequest;
using ::testing::IsEmpty;
using testing::ServerHarness;
using testing::ServiceHarness;

// Every question weighs 2 and earns 2 only when right. The row's last field is the weight, not the
// points: Question(4, "Four | more?", "No", false) still ends in "||False||2".
QuestionProgress Question(long long position, const std::string& statement,
                          const std::string& answer, bool correct) {
  QuestionProgress progress;
  progress.position = position;
  progress.statement = statement;
  progress.answer = answer;
  progress.correct = correct;
  progress.correctWeight = correct ? 2 : 0;
  progress.weight = 2;
  return progress;
}

// alice and bob take the student test, a second root connection the admin test; root watches.
class ServerViewFeedTest : public ::testing::Test {
 protected:
  // Only alice has answered before any test starts, so her first row carries her progress while
  // bob's shows his name and then empty fields.
  ServerViewFeedTest() {
    feed.Register(harness.Routes());
    Open(alice, "t-students");
    Answer(alice, Question(1, "One?", "Yes", true));
    Open(bob, "t-students");
    Open(other, "t-admins");
  }

  // The report passes only the sender and what happened, so the session must hold the new test
  // before the report is made.
  void Open(FakeRequest& taker, const std::string& testId) {
    taker.Session().OpenTest(testId);
    harness.Activity().Reported(*taker.Sender(), ClientActivity::OpenedTest);
  }
  // Sets the progress the next UserUpdate row shows; as in Open, the session changes before the
  // report.
  void Answer(FakeRequest& taker, const QuestionProgress& progress) {
    taker.Session().lastProgress = progress;
    harness.Activity().Reported(*taker.Sender(), ClientActivity::AnsweredQuestion);
  }

  // Everything the client got since the last call, as "code [parameter] data".
  std::vector<std::string> Heard(FakeRequest& client) { return m_replies.Since(client); }

  // Members are built in declaration order, so the harness exists before the feed takes its
  // context and shared state and before any client signs in.
  ServiceHarness<> harness;
  ServerViewFeed feed{harness.Context(), harness.Shared()};
  FakeRequest root = harness.SignedIn("root");
  FakeRequest alice = harness.SignedIn("alice");
  FakeRequest bob = harness.SignedIn("bob");
  // Signs in under the same user name as root, so connections are told apart by request, not by
  // name.
  FakeRequest other = harness.SignedIn("root");

 private:
  testing::ReplyLines m_replies;
};

// other takes t-admins and is not listed.
TEST_F(ServerViewFeedTest, ASubscriberHearsOfEveryTakerOfThatTestAtOnce) {
  harness.Dispatch(root, "AdminListenTest", "t-students");
  EXPECT_THAT(Heard(root), ElementsAre("AdminListenData [UserAdd] alice||1||One?||Yes||True||2",
                                       "AdminListenData [UserAdd] bob||||||||||"));
}

TEST_F(ServerViewFeedTest, TakersQuestionsAndDeparturesFollowAsTheyHappen) {
  harness.Dispatch(root, "AdminListenTest", "t-students");
  Heard(root);
  // other's answer is on another test and reaches no t-students subscriber, so only bob's update
  // is heard; the "|" inside his statement passes as it is.
  Answer(bob, Question(4, "Four | more?", "No", false));
  Answer(other, Question(1, "Elsewhere?", "Yes", true));
  EXPECT_THAT(Heard(root),
              ElementsAre("AdminListenData [UserUpdate] bob||4||Four | more?||No||False||2"));

  // Scoring, moving to another test, being booted and leaving all take him off the view.
  harness.Storage().RecordScore({"bob", "t-students", "Student Test", "1/2", "TestScore"});
  // Root then reads one line per step: scoring removes bob, moving to t-admins removes alice,
  // returning adds her with empty fields, an empty test id with LeftTest removes her, reopening
  // adds her, signing out removes her.
  bob.Session().testScored = true;
  harness.Activity().Reported(*bob.Sender(), ClientActivity::Scored);
  Open(alice, "t-admins");
  Open(alice, "t-students");
  alice.Session().OpenTest({});
  harness.Activity().Reported(*alice.Sender(), ClientActivity::LeftTest);
  Open(alice, "t-students");
  // The client list hears of the sign-out while the session still names alice.
  harness.Clients().SignedOut(*alice.Sender());
  alice.Session().SignOut();
  EXPECT_THAT(Heard(root), ElementsAre("AdminListenData [UserRemove] bob||||||||||",
                                       "AdminListenData [UserRemove] alice||||||||||",
                                       "AdminListenData [UserAdd] alice||||||||||",
                                       "AdminListenData [UserRemove] alice||||||||||",
                                       "AdminListenData [UserAdd] alice||||||||||",
                                       "AdminListenData [UserRemove] alice||||||||||"));
  // A scored taker is not among those taking the test.
  FakeRequest late = harness.SignedIn("root");
  // bob has scored and alice has signed out, so a new subscriber gets no line at all.
  harness.Dispatch(late, "AdminListenTest", "t-students");
  EXPECT_THAT(Heard(late), IsEmpty());
}

TEST_F(ServerViewFeedTest, ADisconnectingTakerIsRemoved) {
  harness.Dispatch(root, "AdminListenTest", "t-students");
  Heard(root);
  bob.Close();
  harness.Clients().Disconnected(*bob.Sender());
  EXPECT_THAT(Heard(root), ElementsAre("AdminListenData [UserRemove] bob||||||||||"));
}

TEST_F(ServerViewFeedTest, UnsubscribingOrLeavingEndsTheView) {
  FakeRequest leaving = harness.SignedIn("root");
  harness.Dispatch(root, "AdminListenTest", "t-students");
  harness.Dispatch(leaving, "AdminListenTest", "t-students");
  Heard(root);
  Heard(leaving);
  // An empty test with data "-" ends root's subscription; leaving's ends with its sign-out, so
  // alice's next answer reaches neither.
  harness.Dispatch(root, "AdminListenTest", "", "-");
  harness.Clients().SignedOut(*leaving.Sender());
  leaving.Session().SignOut();
  Answer(alice, Question(2, "Two?", "", false));
  EXPECT_THAT(Heard(root), IsEmpty());
  EXPECT_THAT(Heard(leaving), IsEmpty());
}

TEST_F(ServerViewFeedTest, TestwideMessageReachesEveryTakerOfThatTestOnly) {
  harness.Dispatch(root, "TestwideMessage", "t-students", "Ten minutes left.");
  // The sender gets a bare status line, the two takers the text, and other, on t-admins, nothing.
  EXPECT_THAT(Heard(root), ElementsAre("Status->OK [] "));
  EXPECT_THAT(Heard(alice), ElementsAre("SysMessage [] Ten minutes left."));
  EXPECT_THAT(Heard(bob), ElementsAre("SysMessage [] Ten minutes left."));
  EXPECT_THAT(Heard(other), IsEmpty());

  // One who has scored is no longer taking the test.
  bob.Session().testScored = true;
  harness.Activity().Reported(*bob.Sender(), ClientActivity::Scored);
  harness.Dispatch(root, "TestwideMessage", "t-students", "Five minutes left.");
  EXPECT_THAT(Heard(alice), ElementsAre("SysMessage [] Five minutes left."));
  EXPECT_THAT(Heard(bob), IsEmpty());
  Heard(root);

  // An empty message is refused to the sender and no taker hears anything.
  harness.Dispatch(root, "TestwideMessage", "t-students", "");
  EXPECT_THAT(Heard(root), ElementsAre("Error->Other [] The message is empty."));
  EXPECT_THAT(Heard(alice), IsEmpty());
}

// The whole server: a taker's "Question#" reaches the administrator watching his test.
TEST(ServerViewFeedServerTest, AnAdministratorWatchesATakerAndWritesToHim) {
  // root subscribes before alice opens the test, so "GetTest" brings him her UserAdd with empty
  // fields and "Question#" her UserUpdate; alice gets no reply to "Question#".
  ServerHarness harness;
  auto root = harness.SignedIn("root");
  auto alice = harness.SignedIn("alice");
  root->Post("AdminListenTest", "t-students");
  EXPECT_THAT(root->Pending(), IsEmpty());

  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  const QuestionProgress progress = Question(1, "One?", "Yes", true);
  alice->Post("Question#", progress.Param(), progress.Data());
  EXPECT_THAT(alice->Pending(), IsEmpty());
  EXPECT_THAT(root->Pending(),
              ElementsAre("AdminListenData [UserAdd] alice||||||||||",
                          "AdminListenData [UserUpdate] alice||1||One?||Yes||True||2"));

  root->Post("TestwideMessage", "t-students", "Pens down.");
  EXPECT_EQ(alice->NextLine(), "SysMessage [] Pens down.");
}

// A user signed in twice keeps his row while one of his connections still takes the test.
TEST(ServerViewFeedServerTest, ATakerSignedInTwiceKeepsHisRowUntilHisLastConnectionLeaves) {
  // Both of alice's connections take t-students but only the first has answered, so she gets two
  // rows, in an order the test does not fix.
  ServerHarness harness;
  auto root = harness.SignedIn("root");
  auto first = harness.SignedIn("alice");
  auto second = harness.SignedIn("alice");
  ASSERT_EQ(first->Request("GetTest", "t-students").RequestCC, "TestData");
  const QuestionProgress progress = Question(1, "One?", "Yes", true);
  first->Post("Question#", progress.Param(), progress.Data());
  ASSERT_EQ(second->Request("GetTest", "t-students").RequestCC, "TestData");
  EXPECT_THAT(first->Pending(), IsEmpty());
  root->Post("AdminListenTest", "t-students");
  EXPECT_THAT(root->Pending(), ::testing::UnorderedElementsAre(
                                   "AdminListenData [UserAdd] alice||1||One?||Yes||True||2",
                                   "AdminListenData [UserAdd] alice||||||||||"));

  // The row shows the connection that stays; it goes with the last one.
  second->Post("LogOut");
  // Waiting for the Init answer lets the LogOut posted before it finish, so root's line is pending
  // when read.
  EXPECT_EQ(second->Request("Init").RequestCC, "Init->Echo");
  EXPECT_THAT(root->Pending(),
              ElementsAre("AdminListenData [UserUpdate] alice||1||One?||Yes||True||2"));
  first->Post("LogOut");
  EXPECT_EQ(first->Request("Init").RequestCC, "Init->Echo");
  EXPECT_THAT(root->Pending(), ElementsAre("AdminListenData [UserRemove] alice||||||||||"));
}

}  // namespace
}  // namespace orvane::server
