/*
 * Tests ChangePWD through a served connection. A signed-in user replaces their own password, and
 * the old one stops working. An empty password is refused and changes nothing. Replies come back
 * in the order the requests were sent.
 */
#include "server/service/PasswordService.h"

#include <gtest/gtest.h>

#include "ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;

TEST(PasswordServiceTest, ChangedPasswordReplacesTheOldOne) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // The new password is taken whole, with its comma and space.
  EXPECT_EQ(client->Request("ChangePWD", "n3w, pass").RequestCC, "Status->PWDChanged");

  auto other = harness.Connect();
  // The old password no longer signs alice in.
  EXPECT_EQ(other->Request("Login", "PC/alice", "secret").RequestCC, "Error->LoginFailed");
  EXPECT_EQ(other->Request("Login", "PC/alice", "n3w, pass").RequestCC, "Status->LoginSuccess");
  // Only the signed-in user's own password changed.
  EXPECT_EQ(other->Request("Login", "PC/bob", "secret").RequestCC, "Status->LoginSuccess");
}

TEST(PasswordServiceTest, EmptyPasswordIsRefusedAndChangesNothing) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  auto reply = client->Request("ChangePWD", "");
  EXPECT_EQ(reply.RequestCC, "Error->Other");
  EXPECT_EQ(reply.RequestData, "The password may not be empty.");
  EXPECT_EQ(harness.Connect()->Request("Login", "PC/alice", "secret").RequestCC,
            "Status->LoginSuccess");
}

TEST(PasswordServiceTest, RequestsQueuedBehindTheChangeAreAnsweredInOrder) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // Both requests are sent before any reply is read; Next returns the replies one at a time, so
  // their order is checked.
  client->Post("ChangePWD", "other");
  client->Post("NOOP");
  EXPECT_EQ(client->Next()->RequestCC, "Status->PWDChanged");
  EXPECT_EQ(client->Next()->RequestCC, "NOOP->OK");
}

}  // namespace
}  // namespace orvane::server
