#include "server/service/dispatch/StoreThen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "server/service/dispatch/RunOnHashingPool.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServiceHarness;
using testing::StoreTiming;

// Runs what the steps hand to the io thread until the sender is let go; false if it stays held.
bool RunUntilReleased(ServiceHarness<>& harness, const FakeRequest& sender) {
  while (sender.Held()) {
    if (!harness.RunPosted()) return false;
  }
  return true;
}

// A handler of three steps, as a password change is: a store read, a hash on the pool, a store
// change, and then the reply. `failing` names the step that throws.
void ThreeSteps(ServiceHarness<>& harness, Request& request, const std::string& failing,
                std::vector<std::string>& steps) {
  ServerContext& context = harness.Context();
  const auto answerFailure = [&steps](Request& failed, const std::exception& error) {
    steps.push_back("failed");
    failed.Reply("Error->Other", "", error.what());
  };
  StoreThen(
      context.reads, request,
      [failing](Store& store) {
        if (failing == "read") throw StoreError("unreadable page");
        return store.FindUser("alice")->alias;
      },
      [&context, &steps, failing, answerFailure](Request& read, const std::string& alias) {
        steps.push_back("read " + alias);
        RunOnHashingPool(
            context, read, [] { return std::string("hashed"); },
            [&context, &steps, failing, answerFailure, alias](Request& hashed,
                                                              const std::string& hash) {
              steps.push_back(hash);
              StoreThen(
                  context.commits, hashed,
                  [failing, hash](Store& store) {
                    if (failing == "change") throw StoreError("disk full");
                    return store.SetPasswordHash("alice", hash);
                  },
                  [&steps, failing, alias](Request& changed, StoreStatus status) {
                    if (failing == "finish") throw std::runtime_error("no reply written");
                    steps.push_back(status == StoreStatus::Ok ? "changed" : "not changed");
                    changed.Reply("Status->PWDChanged", alias, "");
                  },
                  answerFailure);
            });
      },
      answerFailure);
}

class StoreThenTest : public ::testing::TestWithParam<StoreTiming> {
 protected:
  ServiceHarness<> harness{{}, GetParam()};
  FakeRequest sender;
  std::vector<std::string> steps;
};

// Each step holds the request again, so the sender's next requests wait until the last one
// has answered; with the store answering later, no step lets him go early.
TEST_P(StoreThenTest, ARequestStaysHeldThroughEveryStepUntilItIsAnswered) {
  Request request = sender.Make("ChangePWD", "new");
  ThreeSteps(harness, request, "", steps);
  EXPECT_TRUE(sender.Held());
  std::vector<std::size_t> repliesWhileHeld;
  while (sender.Held()) {
    repliesWhileHeld.push_back(sender.Replies().size());
    ASSERT_TRUE(harness.RunPosted());
  }
  EXPECT_EQ(repliesWhileHeld, std::vector<std::size_t>(repliesWhileHeld.size(), 0));
  EXPECT_EQ(steps, (std::vector<std::string>{"read Alice", "hashed", "changed"}));
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0].RequestParam, "Alice");
  EXPECT_EQ(harness.Storage().FindUser("alice")->passwordHash, "hashed");
}

// A failure in any step, the first or one no dispatcher stands around any more, is answered
// by the handler's own reply and lets the sender go; the steps after it do not run.
TEST_P(StoreThenTest, AFailureInAnyStepIsAnsweredOnceAndReleasesTheSender) {
  struct Row {
    const char* failing;
    std::vector<std::string> steps;
    const char* reason;
  };
  const Row rows[] = {
      {"read", {"failed"}, "unreadable page"},
      {"change", {"read Alice", "hashed", "failed"}, "disk full"},
      {"finish", {"read Alice", "hashed", "failed"}, "no reply written"},
  };
  for (const Row& row : rows) {
    FakeRequest failingSender;
    std::vector<std::string> taken;
    Request request = failingSender.Make("ChangePWD", "new");
    ThreeSteps(harness, request, row.failing, taken);
    ASSERT_TRUE(RunUntilReleased(harness, failingSender)) << row.failing;
    EXPECT_EQ(taken, row.steps) << row.failing;
    ASSERT_EQ(failingSender.Replies().size(), 1u) << row.failing;
    EXPECT_EQ(failingSender.Replies()[0].RequestData, row.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Timings, StoreThenTest, ::testing::ValuesIn(testing::kStoreTimings),
                         [](const auto& info) { return testing::StoreTimingName(info.param); });

// A client who leaves while his read is on the store thread is owed nothing: the step after
// the read does not run, and nothing is sent to him.
TEST(StoreThenLaterTest, ASenderGoneWhileHisReadIsOnTheStoreIsOwedNothing) {
  ServiceHarness<> harness({}, StoreTiming::Later);
  FakeRequest sender;
  std::vector<std::string> steps;
  Request request = sender.Make("ChangePWD", "new");
  ThreeSteps(harness, request, "", steps);
  sender.Close();
  harness.RunReady();
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(sender.Replies().empty());
  EXPECT_NE(harness.Storage().FindUser("alice")->passwordHash, "hashed");
}

// Work that belongs to no request finishes in the order it was handed over, a failure in its
// place, and the failure stops none of the others.
TEST(RunThroughStoreTest, FinishesInTheOrderHandedOverWithAFailureInItsPlace) {
  ServiceHarness<> harness({}, StoreTiming::Later);
  std::vector<std::string> heard;
  const auto failed = [&heard](const std::exception& error) {
    heard.push_back(std::string("failed: ") + error.what());
  };
  for (const char* name : {"alice", "nobody", "bob"}) {
    RunThroughStore(
        harness.Context().reads,
        [name = std::string(name)](Store& store) {
          auto user = store.FindUser(name);
          if (!user) throw StoreError("no " + name);
          return user->name;
        },
        [&heard](const std::string& found) { heard.push_back(found); }, failed);
  }
  RunThroughStore(
      harness.Context().reads, [](Store&) {}, [&heard] { heard.push_back("nothing to read"); },
      failed);
  EXPECT_TRUE(heard.empty());
  harness.RunReady();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"alice", "failed: no nobody", "bob", "nothing to read"}));
}

}  // namespace
}  // namespace orvane::server
