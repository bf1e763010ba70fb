#pragma once

#include <functional>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

namespace orvane::server {

/// The listening socket: accepts clients one after another and hands each socket on.
class Listener {
 public:
  using AcceptHandler = std::function<void(asio::ip::tcp::socket socket)>;

  /// Binds and listens at once; throws std::system_error when the address cannot be bound.
  Listener(asio::io_context& io, const asio::ip::tcp::endpoint& endpoint, AcceptHandler onAccept);

  void Start();
  void Stop();
  asio::ip::tcp::endpoint LocalEndpoint() const { return m_acceptor.local_endpoint(); }

 private:
  void AcceptNext();

  asio::ip::tcp::acceptor m_acceptor;
  // After a failed accept (out of file handles, say) the next try waits a moment instead of
  // spinning.
  asio::steady_timer m_retryTimer;
  AcceptHandler m_onAccept;
  bool m_stopped = false;
};

}  // namespace orvane::server
