#include "server/app/OpenFileLimit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace orvane::server {
namespace {

// Every connection holds a file, so a server left at a low soft limit refuses clients long
// before its connection cap; this process's own limits stand in for the server's.
TEST(OpenFileLimitTest, RaisesTheSoftLimitToTheHardOne) {
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  if (original.rlim_max < 128) GTEST_SKIP() << "the hard limit leaves no room to lower";
  rlimit lowered = original;
  lowered.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

  RaiseOpenFileLimit();

  rlimit raised{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &raised), 0);
  EXPECT_EQ(raised.rlim_cur, original.rlim_max);
  EXPECT_EQ(raised.rlim_max, original.rlim_max);
  setrlimit(RLIMIT_NOFILE, &original);
}

}  // namespace
}  // namespace orvane::server
