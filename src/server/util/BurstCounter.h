#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace orvane::server {

/// Keeps a log to one line per burst of a repeated event: the first event is told at once, and
/// then at most one line per interval, carrying how many events came since the line before.
class BurstCounter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BurstCounter(Clock::duration interval) : m_interval(interval) {}

  /// Counts one event. Returns how many events to tell of now, this one included, or 0 while
  /// the line waits for the interval to pass.
  std::size_t Count(Clock::time_point now);

 private:
  Clock::duration m_interval;
  std::optional<Clock::time_point> m_lastLine;
  std::size_t m_untold = 0;
};

}  // namespace orvane::server
