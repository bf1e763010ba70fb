#pragma once

#include <functional>

namespace orvane {

/// The one thread's event loop as the core sees it: nested waits and timers. The client
/// implements it over Qt (a nested QEventLoop, QTimer); tests implement it over a virtual
/// clock, so waits and timers run deterministically without a window.
class EventLoop {
 public:
  using TimerId = int;

  virtual ~EventLoop() = default;

  /// Handles events (timer ticks, socket messages, clicks) until the predicate holds.
  virtual void RunUntil(const std::function<bool()>& predicate) = 0;
  /// Starts a repeating timer that calls the callback every intervalMs milliseconds.
  virtual TimerId StartTimer(int intervalMs, std::function<void()> callback) = 0;
  /// Stops a timer; an unknown or already stopped one is ignored.
  virtual void StopTimer(TimerId timer) = 0;
  /// Milliseconds on a monotonic clock, for durations; it never jumps with the wall clock. The
  /// countdown and the scripts' elapsed seconds are computed from it, so a tick held back by an
  /// open message box does not make them lag.
  virtual long long NowMs() const = 0;
};

}  // namespace orvane
