/*
 * Hands out the stored pause and doubles the next one: 100, 200, 400, 800, 1600, 3200, then 5000
 * ms each time after.
 */
#include "server/relay/ReconnectPause.h"

#include <algorithm>

namespace orvane::server {

std::chrono::milliseconds ReconnectPause::Next() {
  const std::chrono::milliseconds pause = m_next;
  m_next = std::min(m_next * 2, kLongest);
  return pause;
}

}  // namespace orvane::server
