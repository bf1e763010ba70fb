/*
 * Counts each event and releases the running tally only once an interval has passed since the last
 * release.
 */
#include "server/util/BurstCounter.h"

namespace orvane::server {

std::size_t BurstCounter::Count(Clock::time_point now) {
  ++m_untold;
  if (m_lastLine && now - *m_lastLine < m_interval) return 0;
  m_lastLine = now;
  const std::size_t told = m_untold;
  m_untold = 0;
  return told;
}

}  // namespace orvane::server
