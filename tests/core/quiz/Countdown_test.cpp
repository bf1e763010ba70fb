/*
 * Tests Countdown, which works out the seconds left from a millisecond clock value passed on each
 * call rather than from counted ticks, so missed ticks do not slow it down. The file also tests
 * the two formatters that turn a count of seconds into display text.
 */
#include "core/quiz/Countdown.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(CountdownTest, CountsFromTheClockNotFromTicks) {
  Countdown countdown;
  countdown.SetRemaining(90, 0);
  EXPECT_EQ(countdown.Remaining(50000), 90);  // not started
  // Started at 1000 ms with 90 s left: at 1950 ms, 950 ms have passed and a second counts as gone,
  // but at 1800 ms the 800 ms that have passed do not.
  countdown.Start(1000);
  EXPECT_EQ(countdown.Remaining(1950), 89);  // a tick a little early still counts
  EXPECT_EQ(countdown.Remaining(1800), 90);
  EXPECT_EQ(countdown.Remaining(31000), 60);  // however few ticks were handled meanwhile
  // SetRemaining restarts the count from the given clock value. With 10 s left at 31000 ms, 5
  // remain at 36000 ms, and the count goes on below zero to -19 at 60000 ms.
  countdown.SetRemaining(10, 31000);          // a script sets what is left
  EXPECT_EQ(countdown.Remaining(36000), 5);
  EXPECT_EQ(countdown.Remaining(60000), -19);
  countdown.Stop();
  EXPECT_FALSE(countdown.Running());
}

// Hours appear only from 3600 s, and only then are the minutes padded (3723 gives 1:02:03, 845
// gives 14:05); zero and negative counts both show 0:00.
TEST(CountdownTest, TimeLeftText) {
  struct Row {
    long long seconds;
    const char* text;
  };
  for (const Row& row :
       {Row{845, "Time left: 14:05"}, Row{59, "Time left: 0:59"}, Row{3723, "Time left: 1:02:03"},
        Row{0, "Time left: 0:00"}, Row{-4, "Time left: 0:00"}}) {
    EXPECT_EQ(TimeLeftText(row.seconds), row.text);
  }
}

// Minutes are rounded down, so 899 gives 14 and 119 gives 1; the singular is used at exactly one
// minute, and anything under 60 s reads "less than a minute".
TEST(CountdownTest, MinutesLeftTextCountsWholeMinutes) {
  struct Row {
    long long seconds;
    const char* text;
  };
  for (const Row& row :
       {Row{845, "14 minutes"}, Row{899, "14 minutes"}, Row{120, "2 minutes"}, Row{119, "1 minute"},
        Row{60, "1 minute"}, Row{59, "less than a minute"}, Row{0, "less than a minute"}}) {
    EXPECT_EQ(MinutesLeftText(row.seconds), row.text) << row.seconds;
  }
}

}  // namespace
}  // namespace orvane
