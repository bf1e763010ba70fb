/*
 * Batches trims: the first ReturnSoon arms a one-second timer, and later calls are absorbed until
 * that timer fires or is cancelled.
 */
#include "server/net/FreedMemory.h"

#include <malloc.h>

#include <chrono>

namespace orvane::server {

void FreedMemory::ReturnSoon() {
  if (m_armed) return;
  m_armed = true;
  m_timer.expires_after(std::chrono::seconds(1));
  m_timer.async_wait([this](const std::error_code& error) {
    m_armed = false;
    if (error) return;
    malloc_trim(0);
  });
}

}  // namespace orvane::server
