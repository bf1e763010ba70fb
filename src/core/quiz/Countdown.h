#pragma once

#include <string>

namespace orvane {

/// The time limit's countdown, read from a monotonic clock: what is left does not depend on how
/// many one-second ticks the window managed to handle (a message box opened by a tick holds the
/// ticks back, not the time).
class Countdown {
 public:
  /// Starts (or restarts) counting down from the seconds set last, at nowMs.
  void Start(long long nowMs);
  void Stop();
  bool Running() const { return m_running; }
  /// Sets what is left; a running countdown goes on from there.
  void SetRemaining(long long seconds, long long nowMs);
  /// Whole seconds left at nowMs: the seconds set, less those passed while running.
  long long Remaining(long long nowMs) const;

 private:
  bool m_running = false;
  long long m_seconds = 0;
  long long m_fromMs = 0;
};

/// The clock the test window shows while a limit runs: "Time left: 14:05", with hours once the
/// limit is an hour or more ("Time left: 1:02:03"); 0 or less reads "Time left: 0:00".
std::string TimeLeftText(long long seconds);

/// The time left as a screen reader says it, in whole minutes: "14 minutes" (for 14:59 too),
/// "1 minute", and "less than a minute" in the last one. It changes once a minute, so a reader
/// that speaks each change is not made to speak every second.
std::string MinutesLeftText(long long seconds);

/// The countdown turns to its warning colour for the last minute.
inline constexpr long long kTimeWarningSeconds = 60;

/// Session variables that carry the clocks across a saved session: the server keeps them as it
/// keeps the script variables the session messages report, so any server brings them back. The
/// braces keep them apart from the names authors give their variables.
inline constexpr const char* kTimeLeftVariable = "{TIMELEFT}";
inline constexpr const char* kElapsedVariable = "{ELAPSED}";

}  // namespace orvane
