#include "server/security/HashingPool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <future>

namespace orvane::server {
namespace {

// A burst of sign-ins fills the pool for seconds; at the io thread's priority it would take
// half the cores from every other client's replies.
TEST(HashingPoolTest, WorkersRunNicerThanTheThreadThatMadeThem) {
  const int caller = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  HashingPool pool(1);
  std::promise<int> seen;
  pool.Post([&seen] { seen.set_value(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))); });
  EXPECT_EQ(seen.get_future().get(), std::min(caller + HashingPool::kNiceIncrement, 19));
}

}  // namespace
}  // namespace orvane::server
