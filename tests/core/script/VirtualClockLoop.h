#pragma once

#include "core/util/EventLoop.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace orvane::test {

/// An event loop on a virtual clock: timers fire in order of their due time (ties in the order
/// they were started), and time moves only as far as the next due timer. RunUntil gives up when
/// no timer is left or the clock passes its horizon, so a test that would hang fails instead.
/// With a tick limit it also gives up after that many timer ticks in all, as a user who closes
/// the window would end a nested wait; the fuzzer uses that to keep each input short.
class VirtualClockLoop : public EventLoop {
 public:
  static constexpr long long kHorizonMs = 24LL * 60 * 60 * 1000;

  explicit VirtualClockLoop(long long maxTicks = -1) : m_ticksLeft(maxTicks) {}

  long long Now() const { return m_now; }
  /// Whether a RunUntil gave up before its predicate held.
  bool Stalled() const { return m_stalled; }
  int ActiveTimers() const { return static_cast<int>(m_timers.size()); }

  void RunUntil(const std::function<bool()>& predicate) override {
    while (!predicate()) {
      if (!Step(kHorizonMs)) {
        m_stalled = true;
        return;
      }
    }
  }

  TimerId StartTimer(int intervalMs, std::function<void()> callback) override {
    const TimerId id = ++m_lastId;
    m_timers[id] = Timer{intervalMs, m_now + intervalMs, std::move(callback)};
    return id;
  }

  void StopTimer(TimerId timer) override { m_timers.erase(timer); }

  long long NowMs() const override { return m_now; }

  /// Moves the clock on without firing anything, as time passes for a timer that is held back
  /// (a real timer does not fire again while its own callback shows a message box). Timers that
  /// fell due meanwhile fire once as soon as the loop runs again, as real ones do.
  void Jump(long long milliseconds) {
    m_now += milliseconds;
    for (auto& [id, timer] : m_timers) timer.due = std::max(timer.due, m_now);
  }

  /// Runs whatever falls due within the next milliseconds, then sets the clock to their end.
  void AdvanceBy(long long milliseconds) {
    const long long target = m_now + milliseconds;
    while (Step(target)) {
    }
    // A jump made by a callback may already have taken the clock past the target.
    m_now = std::max(m_now, target);
  }

  /// Runs the action once, that many milliseconds from now (a click, an arriving message).
  void At(long long milliseconds, std::function<void()> action) {
    auto id = std::make_shared<TimerId>();
    *id = StartTimer(static_cast<int>(milliseconds), [this, id, action = std::move(action)] {
      StopTimer(*id);
      action();
    });
  }

 private:
  struct Timer {
    int interval;
    long long due;
    std::function<void()> callback;
  };

  /// Fires the earliest timer due no later than the limit; false when there is none.
  bool Step(long long limit) {
    if (m_ticksLeft == 0) return false;
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
      if (next == m_timers.end() || it->second.due < next->second.due) next = it;
    }
    if (next == m_timers.end() || next->second.due > limit) return false;
    if (m_ticksLeft > 0) --m_ticksLeft;
    m_now = next->second.due;
    // A timer of 0 ms or less would fire forever at one instant; it moves on by 1 ms.
    next->second.due += next->second.interval > 0 ? next->second.interval : 1;
    const std::function<void()> callback = next->second.callback;
    callback();
    return true;
  }

  long long m_now = 0;
  TimerId m_lastId = 0;
  std::map<TimerId, Timer> m_timers;
  bool m_stalled = false;
  /// Negative: no limit.
  long long m_ticksLeft;
};

}  // namespace orvane::test
