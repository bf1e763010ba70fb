/*
 * Delivers synchronously. A Publish made from inside the handler only queues its message, and the
 * outer loop drains the queue in order.
 */
#include "server/relay/LocalRelay.h"

#include <exception>
#include <utility>

#include "server/util/Log.h"

namespace orvane::server {

void LocalRelay::Publish(std::string payload) {
  m_waiting.push_back(std::move(payload));
  if (m_delivering) return;
  m_delivering = true;
  while (!m_waiting.empty()) {
    const std::string next = std::move(m_waiting.front());
    m_waiting.pop_front();
    try {
      // Messages published before any handler is set are dropped.
      if (m_handler) m_handler(next);
    } catch (const std::exception& error) {
      Log::Error("a relayed message could not be handled: {}", error.what());
    }
  }
  m_delivering = false;
}

}  // namespace orvane::server
