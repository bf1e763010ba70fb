/*
 * Keeps one process-wide, mutex-guarded tally of store refusals, the time and text of the last,
 * and a burst counter that spaces the log lines Refused writes.
 */
#include "server/service/dispatch/StoreHealth.h"

#include <ctime>

#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {

StoreHealth& StoreHealth::OfThisProcess() {
  static StoreHealth health;
  return health;
}

void StoreHealth::Refused(std::string_view peer, std::string_view code, const std::string& error) {
  std::lock_guard lock(m_mutex);
  ++m_refused;
  m_last = std::chrono::system_clock::now();
  m_lastError = error;
  // Zero means no line is due yet; otherwise the count goes into the line, so 1 logs "1 request"
  // and 5 logs "5 requests".
  if (const std::size_t count = m_burst.Count(BurstCounter::Clock::now())) {
    Log::Error("the store refused {} request{} since the last such line; the last: {} '{}': {}",
               count, count == 1 ? "" : "s", peer, LogText(code), error);
  }
}

std::string StoreHealth::Describe() const {
  std::lock_guard lock(m_mutex);
  if (m_refused == 0) return "The store has refused no request.";
  const std::time_t last = std::chrono::system_clock::to_time_t(m_last);
  std::tm utc{};
  // Formats in UTC with POSIX gmtime_r; the 32-byte buffer holds the 23 characters the format
  // yields plus the terminator.
  gmtime_r(&last, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return "The store has refused " + std::to_string(m_refused) + " request" +
         (m_refused == 1 ? "" : "s") + ", the last at " + when + ": " + m_lastError;
}

}  // namespace orvane::server
