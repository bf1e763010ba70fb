#pragma once

#include <chrono>
#include <ctime>
#include <string>

#include "server/store/SqliteStore.h"
#include "server/store/StoreClock.h"

namespace orvane::server::testing {

/// The moment of this local date and time on the machine the tests run on, so a test dates a
/// gradebook entry as a teacher there reads it.
inline std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour,
                                                       int minute, int second = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

/// The moment a test sets, and the clock a store reads it from to date its gradebook entries.
class TestClock {
 public:
  StoreClock Reader() {
    return [this] { return now; };
  }

  std::chrono::system_clock::time_point now = LocalTime(2026, 12, 16, 9, 30);
};

/// A SQLite store whose gradebook entries are recorded at `now`, which the test sets.
class DatedStore : public TestClock, public SqliteStore {
 public:
  explicit DatedStore(const std::string& path) : SqliteStore(path, Reader()) {}
};

}  // namespace orvane::server::testing
