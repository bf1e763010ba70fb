/*
 * Checks how the dispatcher treats a request's code. Before login, each listed code is refused
 * with a message asking the user to log in. After login, an unknown code gets no reply at all.
 */
#include "server/service/Dispatcher.h"

#include <gtest/gtest.h>

#include "ServerHarness.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;

class UnauthenticatedRequestTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnauthenticatedRequestTest, IsRefusedWithErrorOther) {
  ServerHarness harness;
  auto client = harness.Connect();
  client->Request("Init");
  // Every code gets the same two arguments, so only the missing login decides the reply; the
  // lowercase "testlist" is refused the same way.
  auto reply = client->Request(GetParam(), "t-students", "data");
  EXPECT_EQ(reply.RequestCC, "Error->Other");
  EXPECT_EQ(reply.RequestData, "Please log in first.");
}

INSTANTIATE_TEST_SUITE_P(Codes, UnauthenticatedRequestTest,
                         ::testing::Values("TestList", "GetTest", "ChangePWD", "QuestionOrder",
                                           "testlist"));

TEST(DispatcherTest, SignedInUnknownCodesGetNoReplyAndCodesAreCaseSensitive) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // Post sends without waiting, so a reply to either request would be read in place of the NOOP's.
  client->Post("QuestionOrder", "", "q1,q2");
  client->Post("getTest", "t-students");
  // The next reply answers the NOOP: nothing came back for the two before it.
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

}  // namespace
}  // namespace orvane::server
