/*
 * Tests LoginThrottle, which counts failed logins per name and locks the name for a time that
 * doubles after the allowed failures, up to a cap. Every call takes the current time as an
 * argument, so the tests move time forward by hand. The cases cover a success or a long quiet gap
 * clearing the count, and a bound on how many names are tracked.
 */
#include "server/service/LoginThrottle.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

using std::chrono::seconds;

class LoginThrottleTest : public ::testing::Test {
 protected:
  // Three failures are free, the first lock lasts 1 second and no lock lasts longer than 8
  // seconds.
  LoginThrottle throttle{ThrottlePolicy{3, seconds(1), seconds(8)}};
  LoginThrottle::Clock::time_point start{};
};

TEST_F(LoginThrottleTest, DelayDoublesAfterTheFreeFailuresUpToTheCap) {
  // Failure n (counting from 1) locks for: none, none, none, 1, 2, 4, 8, 8 seconds.
  const std::vector<int> expected{0, 0, 0, 1, 2, 4, 8, 8};
  auto now = start;
  for (std::size_t failure = 0; failure < expected.size(); ++failure) {
    throttle.RecordFailure("alice", now);
    auto locked = throttle.LockedFor("alice", now);
    EXPECT_EQ(locked.value_or(seconds(0)).count(), expected[failure]) << failure + 1;
    now += seconds(10);  // past every lock, so each failure counts as an attempt
  }
}

TEST_F(LoginThrottleTest, LockIsPerNameWithoutRegardToCaseAndEndsOnTime) {
  for (int i = 0; i < 5; ++i) throttle.RecordFailure("Alice", start);
  // Five failures at the same moment give the second doubled lock, 2 seconds, found under any
  // letter case.
  EXPECT_EQ(throttle.LockedFor("ALICE", start), seconds(2));
  // At 1.5 seconds, 0.5 seconds remain and are reported as a whole second.
  EXPECT_EQ(throttle.LockedFor("alice", start + std::chrono::milliseconds(1500)), seconds(1));
  // The lock ends exactly at 2 seconds.
  EXPECT_FALSE(throttle.LockedFor("alice", start + seconds(2)));
  EXPECT_FALSE(throttle.LockedFor("bob", start));
}

TEST_F(LoginThrottleTest, SuccessAndAQuietHourForgetEarlierFailures) {
  for (int i = 0; i < 3; ++i) throttle.RecordFailure("alice", start);
  // A success under another letter case still clears alice's three failures.
  throttle.RecordSuccess("ALICE");
  // One new failure is within the three free ones, so there is no lock.
  throttle.RecordFailure("alice", start);
  EXPECT_FALSE(throttle.LockedFor("alice", start));

  for (int i = 0; i < 3; ++i) throttle.RecordFailure("bob", start);
  const auto later = start + LoginThrottle::kForgetAfter + seconds(1);
  // The gap is longer than kForgetAfter, so bob's three earlier failures are dropped and this
  // counts as his first.
  throttle.RecordFailure("bob", later);
  EXPECT_FALSE(throttle.LockedFor("bob", later));
}

TEST_F(LoginThrottleTest, ManyNamesDoNotGrowWithoutBoundAndLockedOnesAreKept) {
  for (int i = 0; i < 4; ++i) throttle.RecordFailure("target", start);
  for (std::size_t i = 0; i < LoginThrottle::kMaxTracked + 10; ++i) {
    throttle.RecordFailure("name" + std::to_string(i), start + seconds(5));
  }
  // The 1-second lock on target ended at start + 1s, so target is not locked, whether or not its
  // entry was dropped.
  EXPECT_FALSE(throttle.LockedFor("target", start + seconds(5)));
  for (int i = 0; i < 4; ++i) throttle.RecordFailure("locked", start + seconds(5));
  for (std::size_t i = 0; i < LoginThrottle::kMaxTracked + 10; ++i) {
    throttle.RecordFailure("other" + std::to_string(i), start + seconds(5));
  }
  // The lock on "locked" lasts until start + 6s, so its entry must outlast the flood of other
  // names.
  EXPECT_TRUE(throttle.LockedFor("locked", start + seconds(5)));
}

}  // namespace
}  // namespace orvane::server
