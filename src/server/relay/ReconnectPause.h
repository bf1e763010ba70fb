#pragma once

#include <chrono>

namespace orvane::server {

/// How long to wait before trying a lost database connection again: a short pause after the
/// first failure, so a dropped connection comes back at once, and a longer one after each
/// further failure, so a database that is down is not hammered.
class ReconnectPause {
 public:
  static constexpr std::chrono::milliseconds kFirst{100};
  static constexpr std::chrono::milliseconds kLongest{5000};

  /// The pause before the next try; each is twice the last, up to kLongest.
  std::chrono::milliseconds Next();
  /// Starts again from kFirst, once a connection works.
  void Reset() { m_next = kFirst; }

 private:
  std::chrono::milliseconds m_next = kFirst;
};

}  // namespace orvane::server
