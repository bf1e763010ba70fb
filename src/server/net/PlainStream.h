/*
 * Declares the plain-TCP ClientStream. The constructor takes ownership of an accepted socket and
 * turns Nagle's delay off. Executor exposes the socket's executor for running handlers.
 */
#pragma once

#include "server/net/ClientStream.h"

namespace orvane::server {

/// A client over plain TCP, with Nagle's delay off.
class PlainStream : public ClientStream {
 public:
  explicit PlainStream(asio::ip::tcp::socket socket);

  void AsyncStart(std::function<void(const std::error_code&)> done) override;
  void AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) override;
  void AsyncWrite(std::span<const asio::const_buffer> buffers, IoHandler done) override;
  void Close() override;
  asio::ip::tcp::endpoint RemoteEndpoint() const override;
  asio::any_io_executor Executor() override { return m_socket.get_executor(); }

 private:
  asio::ip::tcp::socket m_socket;
};

}  // namespace orvane::server
