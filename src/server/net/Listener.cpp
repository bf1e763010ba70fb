/*
 * Accepts TCP clients in a chain. Each completed accept hands its socket to m_onAccept and starts
 * the next accept. A failed accept waits 200 ms on the retry timer first. Stop sets m_stopped and
 * closes the acceptor, so any pending handler returns without rearming.
 */
#include "server/net/Listener.h"

#include <chrono>

#include "server/util/Log.h"

namespace orvane::server {

Listener::Listener(asio::io_context& io, const asio::ip::tcp::endpoint& endpoint,
                   AcceptHandler onAccept)
    : m_acceptor(io), m_retryTimer(io), m_onAccept(std::move(onAccept)) {
  m_acceptor.open(endpoint.protocol());
  // Lets a restarted server bind the port again while connections from the previous run still
  // linger in TIME_WAIT.
  m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  m_acceptor.bind(endpoint);
  m_acceptor.listen();
}

void Listener::Start() {
  AcceptNext();
}

void Listener::Stop() {
  m_stopped = true;
  std::error_code ignored;
  m_acceptor.close(ignored);
  m_retryTimer.cancel();
}

void Listener::AcceptNext() {
  if (m_stopped) return;
  m_acceptor.async_accept([this](const std::error_code& error, asio::ip::tcp::socket socket) {
    if (m_stopped) return;
    if (error) {
      Log::Warn("accepting a client failed: {}", error.message());
      m_retryTimer.expires_after(std::chrono::milliseconds(200));
      m_retryTimer.async_wait([this](const std::error_code& timerError) {
        if (!timerError) AcceptNext();
      });
      return;
    }
    m_onAccept(std::move(socket));
    AcceptNext();
  });
}

}  // namespace orvane::server
