#include "server/service/admin/UserManagerFeed.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/admin/UserManagerRows.h"
#include "core/quiz/QuestionProgress.h"
#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using ::testing::ElementsAre;
using testing::FakeRequest;
using ::testing::IsEmpty;
using testing::ServerHarness;
using testing::ServiceHarness;
using testing::StoreTiming;

// The feed with the activity reported by hand: root watches, alice is connected, bob is not,
// and carol (alias Ann Lee) exists too.
class UserManagerFeedTest : public ::testing::Test {
 protected:
  explicit UserManagerFeedTest(StoreTiming timing = StoreTiming::AtOnce) : harness({}, timing) {
    feed.Register(harness.Routes());
    harness.Storage().AddUser({"carol", "Ann Lee", "Students", "hash"});
  }

  // The feed messages the subscriber got since the last call, as "kind record", once the
  // store work queued so far has been done.
  std::vector<std::string> Heard(FakeRequest& subscriber) {
    harness.RunReady();
    std::vector<std::string> heard;
    const auto& replies = subscriber.Replies();
    std::size_t& seen = m_seen[&subscriber];
    for (; seen < replies.size(); ++seen) {
      const CommandMessage& reply = replies[seen];
      heard.push_back(reply.RequestCC == "AdminListenData->UserManager"
                          ? reply.RequestParam + " " + reply.RequestData
                          : reply.RequestCC + " " + reply.RequestData);
    }
    return heard;
  }

  void Listen(FakeRequest& subscriber, const std::string& filter, const std::string& data = "") {
    harness.Dispatch(subscriber, "Admin->ListenUserManager", filter, data);
  }

  void Did(FakeRequest& client, ClientActivity what) {
    harness.Activity().Reported(*client.Sender(), what);
  }

  void Disconnect(FakeRequest& client) {
    client.Close();
    harness.Clients().Disconnected(*client.Sender());
  }

  ServiceHarness<> harness;
  UserManagerFeed feed{harness.Context(), harness.Shared().clients};
  FakeRequest root = harness.SignedIn("root");
  FakeRequest alice = harness.SignedIn("alice");

 private:
  std::map<const FakeRequest*, std::size_t> m_seen;
};

TEST_F(UserManagerFeedTest, EachSubscriptionFirstReportsEveryMatchingUser) {
  struct Row {
    const char* filter;
    const char* data;
    std::vector<std::string> users;
  };
  const Row rows[] = {
      {"ActiveOnly", "", {"alice", "root"}},
      {"", "", {"alice", "bob", "carol", "root"}},
      {"Search", "LIC", {"alice"}},
      // The alias counts as well as the name.
      {"Search", "ann", {"carol"}},
      {"Search", "o", {"bob", "carol", "root"}},
      {"Search", "nobody", {}},
  };
  for (const Row& row : rows) {
    FakeRequest watcher = harness.SignedIn("root");
    Listen(watcher, row.filter, row.data);
    std::vector<std::string> users;
    for (const CommandMessage& reply : watcher.Replies()) {
      EXPECT_EQ(reply.RequestParam, "UserAdd");
      users.push_back(ReadUserManagerRecord(reply.RequestData).name);
    }
    EXPECT_EQ(users, row.users) << row.filter << " " << row.data;
  }
}

TEST_F(UserManagerFeedTest, RecordsTellScoresConnectionTestQuestionLastActionAndAlias) {
  harness.Storage().RecordScore({"carol", "t-students", "Student Test", "1/2", "TestScore"});
  alice.Session().OpenTest("t-students");
  Did(alice, ClientActivity::OpenedTest);
  Listen(root, "");
  EXPECT_THAT(Heard(root),
              ElementsAre("UserAdd alice||0||True||t-students||||Opened t-students||Alice",
                          "UserAdd bob||0||False||||||||", "UserAdd carol||1||False||||||||Ann Lee",
                          "UserAdd root||0||True||||||Signed in||Root"));
}

TEST_F(UserManagerFeedTest, ConnectedUsersComeAndGoAsTheyActAndLeave) {
  Listen(root, "ActiveOnly");
  Heard(root);

  FakeRequest bob = harness.SignedIn("bob");
  EXPECT_THAT(Heard(root), ElementsAre("UserAdd bob||0||True||||||Signed in||"));

  bob.Session().OpenTest("t-students");
  Did(bob, ClientActivity::OpenedTest);
  QuestionProgress progress;
  progress.position = 3;
  bob.Session().lastProgress = progress;
  Did(bob, ClientActivity::AnsweredQuestion);
  harness.Storage().RecordScore({"bob", "t-students", "Student Test", "1/2", "TestScore"});
  bob.Session().OpenTest("t-students");
  bob.Session().testScored = true;
  Did(bob, ClientActivity::Scored);
  EXPECT_THAT(Heard(root), ElementsAre("UserUpdate bob||0||True||t-students||||Opened t-students||",
                                       "UserUpdate bob||0||True||t-students||3||Question 3||",
                                       "UserUpdate bob||1||True||||||Scored t-students||"));

  // The connected users' list loses him when he goes; everyone's list keeps him, inactive.
  FakeRequest everyone = harness.SignedIn("root");
  Listen(everyone, "");
  Heard(everyone);
  Disconnect(bob);
  // The second root connection signed in too.
  EXPECT_THAT(Heard(root), ElementsAre("UserUpdate root||0||True||||||Signed in||Root",
                                       "UserRemove bob||1||False||||||Disconnected||"));
  EXPECT_THAT(Heard(everyone), ElementsAre("UserUpdate bob||1||False||||||Disconnected||"));

  harness.Clients().SignedOut(*alice.Sender());
  alice.Session().SignOut();
  EXPECT_THAT(Heard(root), ElementsAre("UserRemove alice||0||False||||||Signed out||Alice"));
}

TEST_F(UserManagerFeedTest, AUserWithASecondConnectionStaysConnected) {
  FakeRequest again = harness.SignedIn("alice");
  Listen(root, "ActiveOnly");
  Heard(root);
  Disconnect(alice);
  EXPECT_THAT(Heard(root), ElementsAre("UserUpdate alice||0||True||||||Disconnected||Alice"));
}

TEST_F(UserManagerFeedTest, ASearchHearsOnlyOfTheUsersItMatches) {
  Listen(root, "Search", "ali");
  Heard(root);
  FakeRequest bob = harness.SignedIn("bob");
  Did(bob, ClientActivity::SignedIn);
  Did(alice, ClientActivity::SignedIn);
  EXPECT_THAT(Heard(root), ElementsAre("UserUpdate alice||0||True||||||Signed in||Alice"));

  // A new subscription replaces the old one and reports afresh. Reports under the old one may
  // reach the client after it emptied its list, so whoever the old one told of and the new one
  // does not list is removed first.
  Listen(root, "Search", "bo");
  EXPECT_THAT(Heard(root), ElementsAre("UserRemove alice||||False||||||||",
                                       "UserAdd bob||0||True||||||Signed in||"));
  Did(alice, ClientActivity::SignedIn);
  EXPECT_THAT(Heard(root), IsEmpty());
}

TEST_F(UserManagerFeedTest, CreatedRenamedAndDeletedAccountsAreReported) {
  Listen(root, "");
  Heard(root);
  ASSERT_EQ(harness.Storage().AddUser({"dave", "", "Students", "hash"}), StoreStatus::Ok);
  harness.Activity().AccountChanged("", "dave");
  ASSERT_EQ(harness.Storage().UpdateUser("bob", {"rob", "Rob", "Students", ""}), StoreStatus::Ok);
  harness.Activity().AccountChanged("bob", "rob");
  ASSERT_EQ(harness.Storage().RemoveUser("carol"), StoreStatus::Ok);
  harness.Activity().AccountChanged("carol", "");
  EXPECT_THAT(Heard(root),
              ElementsAre("UserAdd dave||0||False||||||||", "UserRemove bob||||False||||||||",
                          "UserAdd rob||0||False||||||||Rob", "UserRemove carol||||False||||||||"));
}

TEST_F(UserManagerFeedTest, UnsubscribingLeavingOrLosingThePermissionEndsTheFeed) {
  FakeRequest leaving = harness.SignedIn("root");
  FakeRequest demoted = harness.SignedIn("root");
  for (FakeRequest* subscriber : {&root, &leaving, &demoted}) {
    Listen(*subscriber, "");
    Heard(*subscriber);
  }
  Listen(root, "", "-");
  demoted.Session().permissions = "0,0,0";
  harness.Clients().SignedOut(*leaving.Sender());
  leaving.Session().SignOut();
  Did(alice, ClientActivity::SignedIn);
  for (FakeRequest* subscriber : {&root, &leaving, &demoted}) {
    EXPECT_THAT(Heard(*subscriber), IsEmpty());
  }
  // A window opened again takes back whom the ended subscription told of, as reports sent
  // before it ended may still reach the new one.
  Listen(root, "Search", "carol");
  EXPECT_THAT(
      Heard(root),
      ElementsAre("UserRemove alice||||False||||||||", "UserRemove bob||||False||||||||",
                  "UserRemove root||||False||||||||", "UserAdd carol||0||False||||||||Ann Lee"));
}

TEST_F(UserManagerFeedTest, AnUnknownFilterIsRefused) {
  Listen(root, "Everyone");
  EXPECT_THAT(Heard(root),
              ElementsAre("Error->Other The user manager cannot list users by 'Everyone'."));
}

// The same feed with every read of the store answered later, as a store thread does.
class UserManagerFeedWaitingTest : public UserManagerFeedTest {
 protected:
  UserManagerFeedWaitingTest() : UserManagerFeedTest(StoreTiming::Later) {}

  void AnswerQuestion(FakeRequest& client, long long position) {
    QuestionProgress progress;
    progress.position = position;
    client.Session().lastProgress = progress;
    Did(client, ClientActivity::AnsweredQuestion);
  }
};

// While reports wait for the store, the user goes on. Each report tells of the moment it was
// made and they go out in that order; a subscription asked for meanwhile lists everyone as they
// are at that moment and then hears only what came after.
TEST_F(UserManagerFeedWaitingTest, ReportsGoOutInTheOrderThingsHappenedEachAsItWasThen) {
  Listen(root, "");
  Heard(root);
  alice.Session().OpenTest("t-students");
  Did(alice, ClientActivity::OpenedTest);
  AnswerQuestion(alice, 2);
  AnswerQuestion(alice, 3);
  FakeRequest late = harness.SignedIn("root");
  Listen(late, "ActiveOnly");
  AnswerQuestion(alice, 4);
  Disconnect(alice);

  EXPECT_THAT(Heard(root),
              ElementsAre("UserUpdate alice||0||True||t-students||||Opened t-students||Alice",
                          "UserUpdate alice||0||True||t-students||2||Question 2||Alice",
                          "UserUpdate alice||0||True||t-students||3||Question 3||Alice",
                          "UserUpdate root||0||True||||||Signed in||Root",
                          "UserUpdate alice||0||True||t-students||4||Question 4||Alice",
                          "UserUpdate alice||0||False||||||Disconnected||Alice"));
  EXPECT_THAT(Heard(late),
              ElementsAre("UserAdd alice||0||True||t-students||3||Question 3||Alice",
                          "UserAdd root||0||True||||||Signed in||Root",
                          "UserUpdate alice||0||True||t-students||4||Question 4||Alice",
                          "UserRemove alice||0||False||||||Disconnected||Alice"));
}

// A rename waits its turn too: the removal of the old name comes after the reports before it,
// so no report of the old name brings it back.
TEST_F(UserManagerFeedWaitingTest, ARenameComesAfterTheReportsBeforeIt) {
  Listen(root, "ActiveOnly");
  Heard(root);
  FakeRequest bob = harness.SignedIn("bob");
  ASSERT_EQ(harness.Storage().UpdateUser("bob", {"rob", "Rob", "Students", ""}), StoreStatus::Ok);
  harness.Activity().AccountChanged("bob", "rob");
  EXPECT_THAT(Heard(root), ElementsAre("UserAdd bob||0||True||||||Signed in||",
                                       "UserRemove bob||||False||||||||",
                                       "UserAdd rob||0||True||||||Signed in||Rob"));
}

// Whoever leaves while the store works is skipped: a subscriber whose list is being read, one
// a report is on its way to, and the user a report is about.
TEST_F(UserManagerFeedWaitingTest, ThoseWhoLeaveWhileTheStoreWorksAreSkipped) {
  FakeRequest listed = harness.SignedIn("root");
  Listen(listed, "");
  Heard(listed);
  FakeRequest listing = harness.SignedIn("root");
  Listen(listing, "");
  Did(alice, ClientActivity::SignedIn);
  Disconnect(listing);
  Disconnect(listed);
  Disconnect(alice);
  EXPECT_THAT(Heard(listing), IsEmpty());
  EXPECT_THAT(Heard(listed), IsEmpty());
  // The feed goes on for those who stay; root is still connected, here.
  Listen(root, "ActiveOnly");
  EXPECT_THAT(Heard(root), ElementsAre("UserAdd root||0||True||||||Disconnected||Root"));
}

// The whole server: the services tell the feed what happens.
TEST(UserManagerFeedServerTest, ATakersWayThroughATestIsReported) {
  ServerHarness harness;
  auto root = harness.SignedIn("root");
  root->Post("Admin->ListenUserManager", "ActiveOnly");
  EXPECT_EQ(root->NextLine(),
            "AdminListenData->UserManager [UserAdd] root||0||True||||||Signed in||Root");

  auto alice = harness.SignedIn("alice");
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  QuestionProgress progress;
  progress.position = 2;
  progress.statement = "Two?";
  progress.weight = 1;
  alice->Post("Question#", progress.Param(), progress.Data());
  ASSERT_EQ(alice->Request("TestScore", "t-students", "1/1").RequestCC, "Score->OK");
  alice->Post("LogOut");
  // Answered only once the logout is done.
  EXPECT_EQ(alice->Request("Init").RequestCC, "Init->Echo");

  const std::string feed = "AdminListenData->UserManager ";
  EXPECT_THAT(
      root->Pending(),
      ElementsAre(feed + "[UserAdd] alice||0||True||||||Signed in||Alice",
                  feed + "[UserUpdate] alice||0||True||t-students||||Opened t-students||Alice",
                  feed + "[UserUpdate] alice||0||True||t-students||2||Question 2||Alice",
                  feed + "[UserUpdate] alice||1||True||||||Scored t-students||Alice",
                  feed + "[UserRemove] alice||1||False||||||Signed out||Alice"));
}

// A report sent under the old filter, still on its way when the client empties its list for a
// new one, leaves no row behind once the new subscription's reports are in.
TEST(UserManagerFeedServerTest, AReportUnderTheOldFilterLeavesNoRowInTheNewList) {
  ServerHarness harness;
  auto root = harness.SignedIn("root");
  auto watcher = harness.SignedIn("root");
  auto alice = harness.SignedIn("alice");
  root->Post("Admin->ListenUserManager", "ActiveOnly");
  watcher->Post("Admin->ListenUserManager", "ActiveOnly");
  root->Pending();
  watcher->Pending();

  // bob's sign-in goes out to both subscribers at once; once the watcher has it, root's copy is
  // on its way, unread.
  auto bob = harness.SignedIn("bob");
  ASSERT_EQ(watcher->NextLine(),
            "AdminListenData->UserManager [UserAdd] bob||0||True||||||Signed in||");

  // The client empties its list as it asks for the search, and applies what arrives after.
  root->Post("Admin->ListenUserManager", "Search", "ali");
  UserManagerRows rows;
  root->Post("TestList");
  while (const std::optional<CommandMessage> message = root->Next()) {
    if (message->RequestCC == "Status->TestListAuth") break;
    ASSERT_EQ(message->RequestCC, "AdminListenData->UserManager");
    rows.Apply(ReadFeedKind(message->RequestParam),
               ShowUserManagerRecord(ReadUserManagerRecord(message->RequestData)));
  }
  EXPECT_EQ(rows.Count(), 1u);
  EXPECT_NE(rows.Find("alice"), nullptr);
}

}  // namespace
}  // namespace orvane::server
