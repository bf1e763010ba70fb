#include "server/service/dispatch/Dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "server/service/dispatch/StoreHealth.h"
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
// one, and the sender is told what kind of failure it was and served on.
TEST(DispatcherTest, AFailingHandlerIsAnsweredAndTheSenderServedOn) {
  struct Failure {
    std::function<void()> fail;
    std::string told;
  };
  const Failure failures[] = {
      {[] { throw StoreError("database disk image is malformed"); }, StoreHealth::kRefusalText},
      {[] { throw std::runtime_error("a fault of ours"); },
       "The server could not complete the request."}};
  for (const Failure& failure : failures) {
    Dispatcher dispatcher;
    dispatcher.Add("TestList", Access::Anyone, [&failure](Request&) { failure.fail(); });
    dispatcher.Add("NOOP", Access::Anyone,
                   [](Request& request) { request.Reply("NOOP->OK", "", ""); });
    FakeRequest sender;
    for (const char* code : {"TestList", "NOOP"}) {
      Request request = sender.Make(code);
      dispatcher.Dispatch(request);
    }
    ASSERT_EQ(sender.Replies().size(), 2u);
    EXPECT_EQ(sender.Replies()[0], (CommandMessage{"Error->Other", "", failure.told, ""}));
    EXPECT_EQ(sender.Replies()[1].RequestCC, "NOOP->OK");
    EXPECT_FALSE(sender.ClosesAfterSending());
  }
}

// A burst of refusals is counted, and the count and the last one are what the operator reads.
TEST(DispatcherTest, StoreRefusalsAreCountedForTheOperator) {
  Dispatcher dispatcher;
  dispatcher.Add("TestScore", Access::Anyone,
                 [](Request&) -> void { throw StoreError("disk I/O error"); });
  FakeRequest sender;
  const auto count = [] {
    const std::string text = StoreHealth::OfThisProcess().Describe();
    const std::size_t number = text.find_first_of("0123456789");
    return number == std::string::npos ? 0 : std::stoul(text.substr(number));
  };
  const std::size_t before = count();
  for (int i = 0; i < 110; ++i) {
    Request request = sender.Make("TestScore");
    dispatcher.Dispatch(request);
  }
  EXPECT_EQ(count(), before + 110);
  EXPECT_NE(StoreHealth::OfThisProcess().Describe().find(": disk I/O error"), std::string::npos);
}

}  // namespace
}  // namespace orvane::server
