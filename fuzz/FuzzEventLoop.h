#pragma once

#include "core/util/EventLoop.h"

#include <functional>
#include <map>
#include <utility>

namespace orvane::fuzz {

/// An event loop on a virtual clock that fires at most a fixed number of timer ticks in all:
/// a nested wait or a run of the clock then gives up, as a user who closes the window would end
/// them. Every tick still runs the scripts with their own budget, so a tick that does not stop
/// by itself shows up as a timeout.
class FuzzEventLoop : public EventLoop {
 public:
  static constexpr int kMaxTicks = 64;

  void RunUntil(const std::function<bool()>& predicate) override {
    while (!predicate() && Step(m_now + kHorizonMs)) {
    }
  }

  TimerId StartTimer(int intervalMs, std::function<void()> callback) override {
    const TimerId id = ++m_lastId;
    m_timers[id] = Timer{intervalMs, m_now + intervalMs, std::move(callback)};
    return id;
  }

  void StopTimer(TimerId timer) override { m_timers.erase(timer); }

  long long NowMs() const override { return m_now; }

  /// Runs whatever falls due within the next milliseconds, as far as the ticks left allow.
  void AdvanceBy(long long milliseconds) {
    const long long target = m_now + milliseconds;
    while (Step(target)) {
    }
  }

 private:
  static constexpr long long kHorizonMs = 60 * 1000;

  struct Timer {
    int interval;
    long long due;
    std::function<void()> callback;
  };

  /// Fires the earliest timer due by the limit; false when there is none or no tick is left.
  bool Step(long long limit) {
    if (m_ticks >= kMaxTicks) return false;
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
      if (next == m_timers.end() || it->second.due < next->second.due) next = it;
    }
    if (next == m_timers.end() || next->second.due > limit) return false;
    ++m_ticks;
    if (next->second.due > m_now) m_now = next->second.due;
    next->second.due += next->second.interval > 0 ? next->second.interval : 1;
    const std::function<void()> callback = next->second.callback;
    callback();
    return true;
  }

  long long m_now = 0;
  TimerId m_lastId = 0;
  int m_ticks = 0;
  std::map<TimerId, Timer> m_timers;
};

}  // namespace orvane::fuzz
