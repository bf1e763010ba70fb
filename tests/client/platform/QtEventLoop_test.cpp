/*
 * Checks QtEventLoop's timers and RunUntil. RunUntil handles events until its predicate is true. A
 * timer from StartTimer calls its callback each interval until StopTimer is given the returned id.
 * StopTimer accepts being called from the timer's own callback and ignores ids that were already
 * stopped or never issued.
 */
#include "client/platform/QtEventLoop.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

TEST(QtEventLoopTest, RunUntilHandlesTimerTicksUntilThePredicateHolds) {
  QtEventLoop loop;
  int ticks = 0;
  // A 5 ms interval, so three ticks take at least about 15 ms of RunUntil.
  const EventLoop::TimerId timer = loop.StartTimer(5, [&] { ++ticks; });
  loop.RunUntil([&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
  loop.StopTimer(timer);
}

TEST(QtEventLoopTest, RunUntilSeesEventsPostedBeforeIt) {
  QtEventLoop loop;
  bool done = false;
  QTimer::singleShot(0, [&] { done = true; });
  loop.RunUntil([&] { return done; });
  EXPECT_TRUE(done);
}

TEST(QtEventLoopTest, ATimerStoppedFromItsOwnCallbackTicksNoMore) {
  QtEventLoop loop;
  int ticks = 0;
  // Declared before StartTimer so the lambda captures it by reference and sees the id assigned
  // when StartTimer returns.
  EventLoop::TimerId timer = 0;
  timer = loop.StartTimer(1, [&] {
    ++ticks;
    loop.StopTimer(timer);
  });
  int other = 0;
  const EventLoop::TimerId later = loop.StartTimer(2, [&] { ++other; });
  // Five ticks of the 2 ms timer keep the loop running long enough that a second tick of the 1 ms
  // timer would have been counted.
  loop.RunUntil([&] { return other >= 5; });
  EXPECT_EQ(ticks, 1);
  loop.StopTimer(later);
  // Unknown and already stopped timers are ignored.
  loop.StopTimer(timer);
  loop.StopTimer(12345);
}

}  // namespace
}  // namespace orvane::client
