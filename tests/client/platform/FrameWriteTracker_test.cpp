/*
 * Checks FrameWriteTracker, which is given frame sizes with Add and reported byte counts with
 * Confirm, and answers how many whole frames each report completed; Clear drops the frames and any
 * partial progress.
 */
#include "client/platform/FrameWriteTracker.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace orvane::client {
namespace {

struct WriteCase {
  std::vector<std::size_t> frames;
  std::vector<std::int64_t> writes;
  std::vector<std::size_t> completed;  // frames finished after each write
};

// Google Test uses this to describe a failing case by its frames and writes.
void PrintTo(const WriteCase& row, std::ostream* out) {
  *out << "frames";
  for (std::size_t size : row.frames) *out << ' ' << size;
  *out << ", writes";
  for (std::int64_t bytes : row.writes) *out << ' ' << bytes;
}

class FrameWriteTrackerTest : public testing::TestWithParam<WriteCase> {};

TEST_P(FrameWriteTrackerTest, OneCompletionPerWhollyWrittenFrame) {
  FrameWriteTracker tracker;
  for (std::size_t size : GetParam().frames) tracker.Add(size);
  std::vector<std::size_t> completed;
  for (std::int64_t bytes : GetParam().writes) completed.push_back(tracker.Confirm(bytes));
  EXPECT_EQ(completed, GetParam().completed);
}

// Progress carries over: 35 bytes finish the frames of 10 and 20 and put 5 into the 30-byte frame,
// so 25 more finish it. Zero and negative counts finish nothing.
INSTANTIATE_TEST_SUITE_P(
    Writes, FrameWriteTrackerTest,
    testing::Values(WriteCase{{10, 20}, {10, 20}, {1, 1}},
                    // The socket wrote two frames and part of a third in one go.
                    WriteCase{{10, 20, 30}, {35, 25}, {2, 1}},
                    WriteCase{{100}, {40, 40, 19, 1}, {0, 0, 0, 1}},
                    // Bytes beyond the known frames belong to none of them.
                    WriteCase{{5}, {9, 3}, {1, 0}}, WriteCase{{}, {7}, {0}},
                    WriteCase{{5}, {0, -1, 5}, {0, 0, 1}}));

TEST(FrameWriteTrackerClearTest, ForgetsFramesOfALostConnection) {
  FrameWriteTracker tracker;
  tracker.Add(10);
  tracker.Confirm(4);
  // Clear also discards the 4 bytes already written, so the new frame needs its full 10.
  tracker.Clear();
  tracker.Add(10);
  EXPECT_EQ(tracker.Confirm(6), 0u);
  EXPECT_EQ(tracker.Confirm(4), 1u);
}

}  // namespace
}  // namespace orvane::client
