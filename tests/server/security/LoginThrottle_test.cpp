/*
 * Exercises LoginThrottle with three free failures per name and address, ten per name overall, and
 * a lock that starts at 1 second and is capped at 8. The tests pass explicit time points, so locks
 * are checked at exact moments. They cover the doubling delay, case-insensitive names, forgetting
 * on success or after kForgetAfter, the kMaxTracked bound, address versus account locks, and one
 * check per name at a time through BeginCheck and EndCheck.
 */
#include "server/security/LoginThrottle.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

using std::chrono::seconds;

constexpr const char* kHall = "10.0.0.1";

class LoginThrottleTest : public ::testing::Test {
 protected:
  // Three free failures from one address, ten from all addresses together.
  LoginThrottle throttle{ThrottlePolicy{3, 10, seconds(1), seconds(8)}};
  // A value-initialized time point; only offsets from it matter.
  LoginThrottle::Clock::time_point start{};
};

TEST_F(LoginThrottleTest, DelayDoublesAfterTheFreeFailuresUpToTheCap) {
  // Failure n (counting from 1) locks for: none, none, none, 1, 2, 4, 8, 8 seconds.
  const std::vector<int> expected{0, 0, 0, 1, 2, 4, 8, 8};
  auto now = start;
  for (std::size_t failure = 0; failure < expected.size(); ++failure) {
    throttle.RecordFailure("alice", kHall, now);
    auto locked = throttle.LockedFor("alice", kHall, now);
    EXPECT_EQ(locked.value_or(seconds(0)).count(), expected[failure]) << failure + 1;
    now += seconds(10);  // past every lock, so each failure counts as an attempt
  }
}

TEST_F(LoginThrottleTest, LockIsPerNameWithoutRegardToCaseAndEndsOnTime) {
  for (int i = 0; i < 5; ++i) throttle.RecordFailure("Alice", kHall, start);
  EXPECT_EQ(throttle.LockedFor("ALICE", kHall, start), seconds(2));
  // At 1.5 s into the 2-second lock, 0.5 s remain, yet 1 second is reported rather than zero.
  EXPECT_EQ(throttle.LockedFor("alice", kHall, start + std::chrono::milliseconds(1500)),
            seconds(1));
  // At exactly 2 s the lock is over, so its end point is not itself locked.
  EXPECT_FALSE(throttle.LockedFor("alice", kHall, start + seconds(2)));
  EXPECT_FALSE(throttle.LockedFor("bob", kHall, start));
}

TEST_F(LoginThrottleTest, SuccessAndAQuietHourForgetEarlierFailures) {
  for (int i = 0; i < 3; ++i) throttle.RecordFailure("alice", kHall, start);
  // RecordSuccess takes only a name, in any case, and clears the earlier failures, so the next one
  // is free again.
  throttle.RecordSuccess("ALICE");
  throttle.RecordFailure("alice", kHall, start);
  EXPECT_FALSE(throttle.LockedFor("alice", kHall, start));

  for (int i = 0; i < 3; ++i) throttle.RecordFailure("bob", kHall, start);
  // One second past the forget window, bob's three earlier failures no longer count, so this
  // failure is treated as his first.
  const auto later = start + LoginThrottle::kForgetAfter + seconds(1);
  throttle.RecordFailure("bob", kHall, later);
  EXPECT_FALSE(throttle.LockedFor("bob", kHall, later));
}

TEST_F(LoginThrottleTest, ManyNamesDoNotGrowWithoutBoundAndLockedOnesAreKept) {
  for (int i = 0; i < 4; ++i) throttle.RecordFailure("target", kHall, start);
  for (std::size_t i = 0; i < LoginThrottle::kMaxTracked + 10; ++i) {
    throttle.RecordFailure("name" + std::to_string(i), kHall, start + seconds(5));
  }
  EXPECT_FALSE(throttle.LockedFor("target", kHall, start + seconds(5)));
  // "locked" fails at the same moment as the flood, so its 1 s lock is still running; the
  // kMaxTracked+10 new names must not push it out.
  for (int i = 0; i < 4; ++i) throttle.RecordFailure("locked", kHall, start + seconds(5));
  for (std::size_t i = 0; i < LoginThrottle::kMaxTracked + 10; ++i) {
    throttle.RecordFailure("other" + std::to_string(i), kHall, start + seconds(5));
  }
  EXPECT_TRUE(throttle.LockedFor("locked", kHall, start + seconds(5)));
}

TEST_F(LoginThrottleTest, AGuesserLocksTheNameAtHisAddressOnlyUntilTheAccountCeiling) {
  // Four failures from one address pass that pair's three free ones, which locks alice for 1 s
  // only there.
  for (int i = 0; i < 4; ++i) throttle.RecordFailure("alice", "10.0.0.66", start);
  EXPECT_EQ(throttle.LockedFor("alice", "10.0.0.66", start), seconds(1));
  EXPECT_FALSE(throttle.LockedFor("alice", kHall, start)) << "alice still signs in in the hall";
  EXPECT_TRUE(throttle.IsLockedAnywhere("alice", start));

  // Guessing from ever new addresses meets the account's own ceiling, for everyone.
  for (int i = 0; i < 7; ++i) {
    // Each new address stays within its free three, but the name's total reaches 4+7=11, one past
    // the ten allowed overall, so the 1 s lock now holds at every address.
    throttle.RecordFailure("alice", "10.0.1." + std::to_string(i), start);
  }
  EXPECT_EQ(throttle.LockedFor("alice", kHall, start), seconds(1));
  // One success clears both the per-address lock and the account-wide lock.
  throttle.RecordSuccess("alice");
  EXPECT_FALSE(throttle.IsLockedAnywhere("alice", start));
}

TEST_F(LoginThrottleTest, OnlyOneCheckOfANameRunsAtATime) {
  EXPECT_TRUE(throttle.BeginCheck("alice"));
  EXPECT_FALSE(throttle.BeginCheck("ALICE"));
  EXPECT_TRUE(throttle.BeginCheck("bob"));
  // EndCheck releases the name whatever its case, so alice can be checked again.
  throttle.EndCheck("Alice");
  EXPECT_TRUE(throttle.BeginCheck("alice"));
}

}  // namespace
}  // namespace orvane::server
