/*
 * Tests "ChangePWD". Through ServerHarness it checks that the signed-in user's new password
 * replaces only his own, that empty or short passwords are refused, and that requests posted
 * behind a change are answered in sending order. Through ServiceHarness with a FailingStore, it
 * checks that the sender is held with no reply until posted work runs. It then checks the single
 * reply and which password the stored hash verifies, with the store working or failing.
 */
#include "server/service/accounts/PasswordService.h"

#include <gtest/gtest.h>

#include "server/security/PasswordHasher.h"
#include "support/server/FailingStore.h"
#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FailingStore;
using testing::FakeRequest;
using testing::ServerHarness;
using testing::ServiceHarness;

TEST(PasswordServiceTest, ChangedPasswordReplacesTheOldOne) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // The new password "n3w, pass", comma and space included, is kept whole, as the login with it
  // below shows.
  EXPECT_EQ(client->Request("ChangePWD", "n3w, pass").RequestCC, "Status->PWDChanged");

  auto other = harness.Connect();
  EXPECT_EQ(other->Request("Login", "PC/alice", "secret").RequestCC, "Error->LoginFailed");
  EXPECT_EQ(other->Request("Login", "PC/alice", "n3w, pass").RequestCC, "Status->LoginSuccess");
  // Only the signed-in user's own password changed.
  EXPECT_EQ(other->Request("Login", "PC/bob", "secret").RequestCC, "Status->LoginSuccess");
}

TEST(PasswordServiceTest, EmptyOrShortPasswordIsRefusedAndChangesNothing) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // "1234567" is one character short of the eight required.
  for (auto [password, reason] :
       {std::pair{"", "The password may not be empty."},
        std::pair{"1234567", "The password must be at least 8 characters long."}}) {
    auto reply = client->Request("ChangePWD", password);
    EXPECT_EQ(reply.RequestCC, "Error->Other");
    EXPECT_EQ(reply.RequestData, reason);
  }
  // After both refusals, the original password still signs alice in.
  EXPECT_EQ(harness.Connect()->Request("Login", "PC/alice", "secret").RequestCC,
            "Status->LoginSuccess");
}

TEST(PasswordServiceTest, RequestsQueuedBehindTheChangeAreAnsweredInOrder) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // Post sends without waiting for a reply. The change finishes later through hashing, yet the
  // NOOP behind it is still answered second.
  client->Post("ChangePWD", "another password");
  client->Post("NOOP");
  EXPECT_EQ(client->Next()->RequestCC, "Status->PWDChanged");
  EXPECT_EQ(client->Next()->RequestCC, "NOOP->OK");
}

// One outcome: storeFails starts the store failing, reply is the expected message, and
// passwordAfterwards is the password the stored hash must verify.
struct StoredPasswordCase {
  const char* name;
  bool storeFails;
  CommandMessage reply;
  const char* passwordAfterwards;
};

class StoredPasswordTest : public ::testing::TestWithParam<StoredPasswordCase> {};

// The hash is written after the dispatcher's guard has returned, so a failing store must be
// answered there, and the sender released either way.
TEST_P(StoredPasswordTest, IsAnsweredOnceWrittenOrFailedAndReleasesTheSender) {
  ServiceHarness<FailingStore> harness;
  PasswordService passwords(harness.Context());
  passwords.Register(harness.Routes());
  FakeRequest sender = harness.SignedIn("alice");
  if (GetParam().storeFails) harness.Storage().StartFailing();
  harness.Dispatch(sender, "ChangePWD", "n3w pass");
  // Dispatch returns with the sender held and no reply, because the hash is made and written by
  // posted work.
  EXPECT_TRUE(sender.Held());
  EXPECT_TRUE(sender.Replies().empty());

  ASSERT_TRUE(harness.RunPosted());
  EXPECT_FALSE(sender.Held());
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0], GetParam().reply);
  // When the store fails, the stored hash still verifies the old kPassword, so nothing was half
  // written.
  EXPECT_TRUE(PasswordHasher::Verify(harness.Storage().FindUser("alice")->passwordHash,
                                     GetParam().passwordAfterwards));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StoredPasswordTest,
    ::testing::Values(
        StoredPasswordCase{"Written", false, {"Status->PWDChanged", "", "", ""}, "n3w pass"},
        StoredPasswordCase{"StoreFails",
                           true,
                           {"Error->Other", "", "The password could not be changed.", ""},
                           ServerHarness::kPassword}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
