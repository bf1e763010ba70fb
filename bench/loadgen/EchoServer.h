#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace orvane::loadgen {

/// The baseline: a one-thread Asio server speaking the same framing that answers every request
/// with one fixed reply and does nothing else. The reports a taker sends without expecting an
/// answer (`IsReport`) get none here either, so both servers owe the takers the same replies.
class EchoServer {
 public:
  /// Listens on 127.0.0.1 at a port the system picks.
  explicit EchoServer(asio::io_context& io);

  unsigned short Port() const { return m_acceptor.local_endpoint().port(); }

 private:
  void AcceptNext();

  asio::ip::tcp::acceptor m_acceptor;
};

}  // namespace orvane::loadgen
