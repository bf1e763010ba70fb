/*
 * Keeps the time limit as a count of seconds set at a moment of a millisecond clock. While
 * running, Remaining subtracts the whole seconds passed since that moment. TimeLeftText and
 * MinutesLeftText word a count of seconds for the window's clock and for a screen reader.
 */
#include "core/quiz/Countdown.h"

#include <cstdio>

#include "core/util/Stopwatch.h"

namespace orvane {

void Countdown::Start(long long nowMs) {
  m_running = true;
  m_fromMs = nowMs;
}

void Countdown::Stop() {
  m_running = false;
}

void Countdown::SetRemaining(long long seconds, long long nowMs) {
  // Resetting m_fromMs together with the seconds stops a running countdown from also subtracting
  // time that passed before the new value was set.
  m_seconds = seconds;
  m_fromMs = nowMs;
}

long long Countdown::Remaining(long long nowMs) const {
  if (!m_running) return m_seconds;
  return m_seconds - WholeSecondsBetween(m_fromMs, nowMs);
}

std::string TimeLeftText(long long seconds) {
  if (seconds < 0) seconds = 0;
  const long long hours = seconds / 3600;
  // For example, 3723 seconds gives 1 hour, 2 minutes and 3 seconds, shown as "Time left:
  // 1:02:03".
  const long long minutes = seconds / 60 % 60;
  const long long rest = seconds % 60;
  char clock[32];
  if (hours > 0) {
    std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", hours, minutes, rest);
  } else {
    std::snprintf(clock, sizeof clock, "%lld:%02lld", minutes, rest);
  }
  return std::string("Time left: ") + clock;
}

std::string MinutesLeftText(long long seconds) {
  const long long minutes = seconds / 60;
  if (minutes <= 0) return "less than a minute";
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace orvane
