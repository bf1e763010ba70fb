#include "server/service/dispatch/Dispatcher.h"

#include <gtest/gtest.h>

#include "server/store/Store.h"
#include "support/server/FakeRequest.h"
#include "support/server/ServerHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServerHarness;

class UnauthenticatedRequestTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnauthenticatedRequestTest, IsRefusedWithErrorOther) {
  ServerHarness harness;
  auto client = harness.Connect();
  client->Request("Init");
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
  client->Post("QuestionOrder", "", "q1,q2");
  client->Post("getTest", "t-students");
  // The next reply answers the NOOP: nothing came back for the two before it.
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

// A storage failure cannot be provoked through a real server's socket: here a handler meets
// one, and the sender is told and served on.
TEST(DispatcherTest, AFailingHandlerIsAnsweredAndTheSenderServedOn) {
  Dispatcher dispatcher;
  dispatcher.Add("TestList", Access::Anyone,
                 [](Request&) -> void { throw StoreError("database disk image is malformed"); });
  dispatcher.Add("NOOP", Access::Anyone,
                 [](Request& request) { request.Reply("NOOP->OK", "", ""); });
  FakeRequest sender;
  for (const char* code : {"TestList", "NOOP"}) {
    Request request = sender.Make(code);
    dispatcher.Dispatch(request);
  }
  ASSERT_EQ(sender.Replies().size(), 2u);
  EXPECT_EQ(sender.Replies()[0],
            (CommandMessage{"Error->Other", "", "The server could not complete the request.", ""}));
  EXPECT_EQ(sender.Replies()[1].RequestCC, "NOOP->OK");
  EXPECT_FALSE(sender.ClosesAfterSending());
}

}  // namespace
}  // namespace orvane::server
