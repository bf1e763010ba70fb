#include "server/service/dispatch/RunOnHashingPool.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServiceHarness;

struct Observed {
  std::thread::id workThread;
  std::thread::id finishThread;
  int finished = 0;
};

// Runs work that notes its thread, and a finish that replies with the result.
void RunObserved(ServiceHarness<>& harness, FakeRequest& sender, Observed& observed) {
  Request request = sender.Make("ChangePWD", "p");
  RunOnHashingPool(
      harness.Context(), request,
      [&observed] {
        observed.workThread = std::this_thread::get_id();
        return std::string("hashed");
      },
      [&observed](Request& resumed, const std::string& result) {
        observed.finishThread = std::this_thread::get_id();
        ++observed.finished;
        resumed.Reply("Status->PWDChanged", result, resumed.Message().RequestParam);
      });
}

TEST(RunOnHashingPoolTest, HoldsTheSenderUntilTheResultIsHandledOnTheIoThread) {
  ServiceHarness<> harness;
  FakeRequest sender;
  Observed observed;
  RunObserved(harness, sender, observed);
  // Until the io thread has handled the result, the sender's later requests wait.
  EXPECT_TRUE(sender.Held());
  EXPECT_TRUE(sender.Replies().empty());

  ASSERT_TRUE(harness.RunPosted());
  EXPECT_FALSE(sender.Held());
  EXPECT_EQ(observed.finished, 1);
  EXPECT_NE(observed.workThread, std::this_thread::get_id());
  EXPECT_EQ(observed.finishThread, std::this_thread::get_id());
  // The resumed request is the one that was held, message and all.
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0].RequestParam, "hashed");
  EXPECT_EQ(sender.Replies()[0].RequestData, "p");
}

TEST(RunOnHashingPoolTest, ASenderGoneMeanwhileIsOwedNothing) {
  ServiceHarness<> harness;
  FakeRequest sender;
  Observed observed;
  RunObserved(harness, sender, observed);
  sender.Close();

  ASSERT_TRUE(harness.RunPosted());
  EXPECT_EQ(observed.finished, 0);
  EXPECT_TRUE(sender.Replies().empty());
}

}  // namespace
}  // namespace orvane::server
