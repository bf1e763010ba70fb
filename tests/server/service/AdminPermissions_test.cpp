// Every administration request is checked on the server: a sender without the administration
// permission is refused and nothing changes, subscribes or goes out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/service/accounts/UserAdminService.h"
#include "server/service/admin/ServerViewFeed.h"
#include "server/service/admin/UserManagerFeed.h"
#include "server/service/testing/GradebookService.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using ::testing::IsEmpty;
using testing::ServiceHarness;

// Registers four services on one harness with alice and bob signed in, so every request in the
// table reaches a real handler.
class AdminPermissionsTest : public ::testing::Test {
 protected:
  AdminPermissionsTest() {
    gradebook.Register(harness.Routes());
    userAdmin.Register(harness.Routes());
    userManager.Register(harness.Routes());
    serverView.Register(harness.Routes());
    // Puts bob in test "t-students", the target of the listen and testwide requests in the table.
    bob.Session().OpenTest("t-students");
  }

  // Declared first so it is built before the services and requests below, which take its context
  // and shared state; member order matters here.
  ServiceHarness<> harness;
  GradebookService gradebook{harness.Context()};
  UserAdminService userAdmin{harness.Context(), harness.Shared().clients};
  UserManagerFeed userManager{harness.Context(), harness.Shared().clients};
  ServerViewFeed serverView{harness.Context(), harness.Shared()};
  FakeRequest alice = harness.SignedIn("alice");
  FakeRequest bob = harness.SignedIn("bob");
};

struct AdminRequest {
  const char* code;
  const char* param;
  const char* data;
};

// Each entry would change or reveal state if accepted: editing, creating or deleting users, moving
// alice into "Admins", listing users, listening to a test or messaging everyone in it.
const AdminRequest kAdminRequests[] = {
    {"Admin->User->Edit", "bob", ""},
    {"Admin->User->Edit", "*NEW USER*", ""},
    {"Admin->User->Change", "alice", "alice,,Admins,"},
    {"Admin->User->Change", "*NEW USER*", "eve,secret,Admins,"},
    {"Admin->User->Delete", "bob", ""},
    {"Admin->User->Authorizations", "alice", "Admins"},
    {"Admin->User->SessionInfo", "bob", ""},
    {"Admin->ListenUserManager", "", ""},
    {"Admin->ListenUserManager", "ActiveOnly", ""},
    {"Admin->ListenUserManager", "Search", "b"},
    {"AdminListenTest", "t-students", ""},
    {"TestwideMessage", "t-students", "Stop now."},
};

TEST_F(AdminPermissionsTest, EveryAdminRequestFromANonAdministratorIsRefusedAndChangesNothing) {
  for (const AdminRequest& request : kAdminRequests) {
    // A fresh sender for each request, so its reply count starts at zero.
    FakeRequest sender = harness.SignedIn("alice");
    harness.Dispatch(sender, request.code, request.param, request.data);
    ASSERT_EQ(sender.Replies().size(), 1u) << request.code << " " << request.param;
    EXPECT_EQ(sender.Replies()[0].RequestCC, "Error->Other") << request.code;
    EXPECT_FALSE(sender.Held()) << request.code;
  }
  // Nothing changed.
  EXPECT_EQ(harness.Storage().FindUser("alice")->group, "Students");
  EXPECT_TRUE(harness.Storage().FindUser("bob"));
  EXPECT_FALSE(harness.Storage().FindUser("eve"));
  // bob got nothing, so the TestwideMessage did not go out.
  EXPECT_THAT(bob.Replies(), IsEmpty());
  // Nothing subscribed: what bob does reaches no one.
  const std::size_t aliceHeard = alice.Replies().size();
  // This activity would reach alice only if one of the refused listen requests had subscribed her.
  harness.Activity().Reported(*bob.Sender(), ClientActivity::OpenedTest);
  harness.Activity().Reported(*bob.Sender(), ClientActivity::AnsweredQuestion);
  EXPECT_EQ(alice.Replies().size(), aliceHeard);
}

TEST_F(AdminPermissionsTest, NoAdminRequestIsServedBeforeLogin) {
  for (const AdminRequest& request : kAdminRequests) {
    // A default FakeRequest has never signed in.
    FakeRequest stranger;
    harness.Dispatch(stranger, request.code, request.param, request.data);
    ASSERT_EQ(stranger.Replies().size(), 1u) << request.code;
    EXPECT_EQ(stranger.Replies()[0].RequestCC, "Error->Other") << request.code;
  }
  EXPECT_EQ(harness.Storage().FindUser("alice")->group, "Students");
  EXPECT_TRUE(harness.Storage().FindUser("bob"));
}

}  // namespace
}  // namespace orvane::server
