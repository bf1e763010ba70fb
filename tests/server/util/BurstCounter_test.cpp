#include "server/util/BurstCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::server {
namespace {

using std::chrono::seconds;

// The first event is told at once; the rest of its burst waits, and the next line carries all
// of them.
TEST(BurstCounterTest, TellsOncePerIntervalWithTheCountSinceTheLastLine) {
  BurstCounter counter(seconds(10));
  const BurstCounter::Clock::time_point start{};
  std::vector<std::size_t> told;
  for (int second : {0, 1, 2, 9, 10, 11, 30}) {
    told.push_back(counter.Count(start + seconds(second)));
  }
  EXPECT_EQ(told, (std::vector<std::size_t>{1, 0, 0, 0, 4, 0, 2}));
}

}  // namespace
}  // namespace orvane::server
