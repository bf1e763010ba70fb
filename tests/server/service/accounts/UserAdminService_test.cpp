/*
 * Tests the user-administration requests root sends: "Admin->User->Edit", "->Change", "->Delete",
 * "->Authorizations" and "->SessionInfo". Every case runs under each StoreTiming. Send dispatches
 * one request and runs posted work until root is released. It then returns only that request's
 * replies as "code [param] data" lines, so each expectation is a single string. Names are matched
 * whatever their case, and the fixture's extra "Admin" and "Default" users are kept from being
 * renamed or deleted.
 */
#include "server/service/accounts/UserAdminService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/quiz/QuestionProgress.h"
#include "server/security/PasswordHasher.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using ::testing::ElementsAre;
using testing::FakeRequest;
using testing::ServiceHarness;
using testing::StoreTiming;

// root administers; the installation's "Admin" and "Default" accounts exist beside the
// harness's users, and bob has a score. Each case runs with the store answering at once and
// with each store step answering later, as a store thread does.
class UserAdminServiceTest : public ::testing::TestWithParam<StoreTiming> {
 protected:
  UserAdminServiceTest() {
    // Routes are registered first, then the two extra users and bob's score are written straight
    // to the store.
    service.Register(harness.Routes());
    Store& store = harness.Storage();
    store.AddUser({"Admin", "", "Admins", "admin-hash"});
    store.AddUser({"Default", "", "Students", "default-hash"});
    store.RecordScore({"bob", "t-students", "Student Test", "3/4", "TestScore"});
  }

  // The replies root gets to one request, as "code [parameter] data".
  std::vector<std::string> Send(const std::string& code, const std::string& param,
                                const std::string& data = "") {
    // root keeps every reply it has ever had, so counting them first lets Send return only the
    // ones this request added.
    const std::size_t before = root.Replies().size();
    harness.Dispatch(root, code, param, data);
    // Each store step and the hashing of a new password answer later, one after the other.
    while (root.Held()) {
      // A false result from RunPosted while root is still held is taken to mean the request will
      // never be answered, and the loop stops instead of spinning.
      if (!harness.RunPosted()) {
        ADD_FAILURE() << code << " is never answered";
        break;
      }
    }
    std::vector<std::string> lines;
    for (std::size_t index = before; index < root.Replies().size(); ++index) {
      const CommandMessage& reply = root.Replies()[index];
      // For example, code "Status->OK" with an empty parameter and data becomes "Status->OK [] ".
      lines.push_back(reply.RequestCC + " [" + reply.RequestParam + "] " + reply.RequestData);
    }
    return lines;
  }

  std::string PasswordHashOf(const std::string& name) {
    return harness.Storage().FindUser(name)->passwordHash;
  }

  // Built with the default config and the suite's timing. Members are set up in declaration order,
  // so service and root are made after the harness.
  ServiceHarness<> harness{{}, GetParam()};
  UserAdminService service{harness.Context(), harness.Shared().clients};
  FakeRequest root = harness.SignedIn("root");
};

TEST_P(UserAdminServiceTest, EditSendsTheRecordWithTheGroupsAndNeverThePassword) {
  // The parameter lists the groups, and the data is name, alias, group, an empty field, then
  // "Tests only". "ALICE" is answered with the stored spelling "alice".
  EXPECT_THAT(Send("Admin->User->Edit", "ALICE"),
              ElementsAre("Admin->User->Data [Admins,Students] alice,Alice,Students,,Tests only"));
  // A new user starts in the group of the "Default" user.
  EXPECT_THAT(Send("Admin->User->Edit", "*NEW USER*"),
              ElementsAre("Admin->User->Data [Admins,Students] *NEW USER*,,Students,,Tests only"));
  EXPECT_THAT(Send("Admin->User->Edit", "nobody"),
              ElementsAre("Error->Other [] There is no user named nobody."));
}

// Saving a new user without looking at the group must not make another administrator.
TEST_P(UserAdminServiceTest, WithoutADefaultUserANewUserStartsInTheFirstGroupThatIsNotStaff) {
  // With "Default" gone, the groups are still listed as "Admins,Students", and the new user gets
  // "Students", not the first group listed.
  ASSERT_EQ(harness.Storage().RemoveUser("Default"), StoreStatus::Ok);
  EXPECT_THAT(Send("Admin->User->Edit", "*NEW USER*"),
              ElementsAre("Admin->User->Data [Admins,Students] *NEW USER*,,Students,,Tests only"));
}

TEST_P(UserAdminServiceTest, CreatingAUserHashesHisPassword) {
  // The data "dave,pa,ss,Students,Dave D" keeps "pa,ss" as one password, as the check below shows.
  EXPECT_THAT(Send("Admin->User->Change", "*NEW USER*", "dave,pa,ss,Students,Dave D"),
              ElementsAre("Status->OK [] "));
  const auto dave = harness.Storage().FindUser("dave");
  ASSERT_TRUE(dave);
  EXPECT_EQ(dave->alias, "Dave D");
  EXPECT_EQ(dave->group, "Students");
  EXPECT_TRUE(PasswordHasher::Verify(dave->passwordHash, "pa,ss"));
}

TEST_P(UserAdminServiceTest, AnEmptyPasswordKeepsTheOldOneAndANewOneIsHashed) {
  const std::string before = PasswordHashOf("alice");
  // An empty password field changes the group and alias but leaves the stored hash as it was.
  EXPECT_THAT(Send("Admin->User->Change", "alice", "alice,,Admins,Alice B"),
              ElementsAre("Status->OK [] "));
  EXPECT_EQ(PasswordHashOf("alice"), before);
  EXPECT_EQ(harness.Storage().FindUser("alice")->group, "Admins");
  EXPECT_EQ(harness.Storage().FindUser("alice")->alias, "Alice B");

  EXPECT_THAT(Send("Admin->User->Change", "alice", "alice,fresh,Admins,Alice B"),
              ElementsAre("Status->OK [] "));
  EXPECT_TRUE(PasswordHasher::Verify(PasswordHashOf("alice"), "fresh"));
}

TEST_P(UserAdminServiceTest, RenamingBobToRobKeepsHisScoresAndHisSignedInSession) {
  FakeRequest bob = harness.SignedIn("bob");
  // Renaming with an empty password field moves bob's score to rob. The change reaches his live
  // session as well, which now carries the name rob and the Admins group.
  EXPECT_THAT(Send("Admin->User->Change", "bob", "rob,,Admins,"), ElementsAre("Status->OK [] "));
  EXPECT_FALSE(harness.Storage().FindUser("bob"));
  ASSERT_TRUE(harness.Storage().FindUser("rob"));
  ASSERT_EQ(harness.Storage().ScoresFor("rob").size(), 1u);
  EXPECT_EQ(harness.Storage().ScoresFor("rob")[0].score, "3/4");
  // His connection goes on as rob, with his new group's permissions.
  EXPECT_EQ(bob.Session().userName, "rob");
  EXPECT_EQ(bob.Session().group, "Admins");
  EXPECT_TRUE(bob.Session().IsStaff());
}

TEST_P(UserAdminServiceTest, AdminAndDefaultKeepTheirNamesAndAreNeverDeleted) {
  // The protected names are matched whatever the case, so "default" is refused just like
  // "Default".
  EXPECT_THAT(Send("Admin->User->Change", "Admin", "Boss,,Admins,"),
              ElementsAre("Error->Other [] The user Admin keeps its name."));
  EXPECT_THAT(Send("Admin->User->Change", "default", "Guest,,Students,"),
              ElementsAre("Error->Other [] The user Default keeps its name."));
  // Everything else about them may change; the name keeps its spelling.
  EXPECT_THAT(Send("Admin->User->Change", "Default", "DEFAULT,,Admins,Model"),
              ElementsAre("Status->OK [] "));
  EXPECT_EQ(harness.Storage().FindUser("default")->name, "Default");
  EXPECT_EQ(harness.Storage().FindUser("default")->alias, "Model");

  EXPECT_THAT(Send("Admin->User->Delete", "Admin"),
              ElementsAre("Error->Other [] The user Admin cannot be deleted."));
  EXPECT_THAT(Send("Admin->User->Delete", "DEFAULT"),
              ElementsAre("Error->Other [] The user Default cannot be deleted."));
  EXPECT_TRUE(harness.Storage().FindUser("Admin"));
  EXPECT_TRUE(harness.Storage().FindUser("Default"));
}

TEST_P(UserAdminServiceTest, DeletingAUserKeepsHisGradebookEntries) {
  // "BOB" deletes bob, while his gradebook entry stays under "bob". A second delete then finds no
  // such user.
  EXPECT_THAT(Send("Admin->User->Delete", "BOB"), ElementsAre("Status->OK [] "));
  EXPECT_FALSE(harness.Storage().FindUser("bob"));
  EXPECT_EQ(harness.Storage().ScoresFor("bob").size(), 1u);
  EXPECT_THAT(Send("Admin->User->Delete", "bob"),
              ElementsAre("Error->Other [] There is no user named bob."));
}

TEST_P(UserAdminServiceTest, ChangesThatCannotBeMadeAreRefusedWithTheReason) {
  struct Row {
    const char* param;
    const char* data;
    const char* reason;
  };
  // Each record is refused for a different reason. "alice,Students" has too few fields to read,
  // and the others fail on the user, the group, a name clash, an empty password for a new user, or
  // characters not allowed in a name or alias.
  const Row rows[] = {
      {"alice", "alice,Students", "The user record could not be read."},
      {"nobody", "nobody,,Students,", "There is no user named nobody."},
      {"alice", "alice,,Teachers,", "There is no group named Teachers."},
      {"alice", "ROOT,,Students,", "That user name is already taken."},
      {"*NEW USER*", "bob,secret,Students,", "That user name is already taken."},
      {"*NEW USER*", "dave,,Students,", "The password may not be empty."},
      {"*NEW USER*", "*dave,secret,Students,", "A user name may not begin with '*'."},
      {"alice", ",,Students,", "A user name may not be empty."},
      {"alice", "alice,,Students,Al|ice",
       "The alias may not contain '|', ',' or control characters."},
      {"alice", "al/ice,,Students,", "A user name may not contain '/'."},
  };
  for (const Row& row : rows) {
    EXPECT_THAT(Send("Admin->User->Change", row.param, row.data),
                ElementsAre(std::string("Error->Other [] ") + row.reason))
        << row.param << " " << row.data;
  }
  // None of the refused changes touched alice, and no dave was created.
  const auto alice = harness.Storage().FindUser("alice");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->alias, "Alice");
  EXPECT_EQ(alice->group, "Students");
  EXPECT_FALSE(harness.Storage().FindUser("dave"));
}

TEST_P(UserAdminServiceTest, AuthorizationsNameTheGroupsTextUnderTheEditorsKey) {
  // The group key "admins" finds the Admins group text "Everything", whatever its case. The
  // parameter echoes the user key, and an unknown group's error comes back in the same Auth reply.
  EXPECT_THAT(Send("Admin->User->Authorizations", "*NEW USER*", "admins"),
              ElementsAre("Admin->User->Auth [*NEW USER*] Everything"));
  EXPECT_THAT(Send("Admin->User->Authorizations", "alice", "Teachers"),
              ElementsAre("Admin->User->Auth [alice] There is no group named Teachers."));
}

TEST_P(UserAdminServiceTest, SessionInfoDescribesTheUsersLiveQuestion) {
  // alice signs in on "PC07" and opens a test, and each change is then reported to the activity
  // tracker as happens in a live session.
  FakeRequest alice = harness.SignedIn("alice", "PC07");
  alice.Session().OpenTest("t-students");
  harness.Activity().Reported(*alice.Sender(), ClientActivity::OpenedTest);
  QuestionProgress progress;
  progress.position = 2;
  progress.statement = "Capital of France?";
  progress.answer = "Paris";
  progress.correct = true;
  progress.correctWeight = 2;
  progress.weight = 2;
  alice.Session().lastProgress = progress;
  harness.Activity().Reported(*alice.Sender(), ClientActivity::AnsweredQuestion);

  // The data fields, joined by "||", are address, machine, statement, answer, the correct flag and
  // a weight, here 2.
  EXPECT_THAT(Send("Admin->User->SessionInfo", "Alice"),
              ElementsAre("Admin->User->SessionData [Alice] "
                          "192.0.2.7:50000||PC07||Capital of France?||Paris||True||2"));
  // Signed in but between tests: where he is, and no question.
  alice.Session().testScored = true;
  harness.Activity().Reported(*alice.Sender(), ClientActivity::Scored);
  // Once testScored is set and reported, the question fields are empty and only the address and
  // machine remain.
  EXPECT_THAT(Send("Admin->User->SessionInfo", "alice"),
              ElementsAre("Admin->User->SessionData [alice] 192.0.2.7:50000||PC07||||||||"));
  // Not connected, or the new-user key: nothing at all.
  EXPECT_THAT(Send("Admin->User->SessionInfo", "bob"),
              ElementsAre("Admin->User->SessionData [bob] ||||||||||"));
  EXPECT_THAT(Send("Admin->User->SessionInfo", "*NEW USER*"),
              ElementsAre("Admin->User->SessionData [*NEW USER*] ||||||||||"));
}

// Each test runs once for each timing in kStoreTimings, named by StoreTimingName.
INSTANTIATE_TEST_SUITE_P(Timings, UserAdminServiceTest, ::testing::ValuesIn(testing::kStoreTimings),
                         [](const auto& info) { return testing::StoreTimingName(info.param); });

}  // namespace
}  // namespace orvane::server
