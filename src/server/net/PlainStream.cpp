/*
 * Adapts a plain TCP socket to the ClientStream interface. Each call forwards straight to the
 * socket, and the stream keeps no buffers of its own.
 */
#include "server/net/PlainStream.h"

#include <utility>

#include <asio/post.hpp>
#include <asio/write.hpp>

#include "server/net/LowDelay.h"

namespace orvane::server {

PlainStream::PlainStream(asio::ip::tcp::socket socket) : m_socket(std::move(socket)) {
  SetLowDelay(m_socket);
}

void PlainStream::AsyncStart(std::function<void(const std::error_code&)> done) {
  // Nothing needs negotiating. Posting done, rather than calling it here, keeps it out of the
  // caller's stack, as with the TLS handshake that completes later.
  asio::post(m_socket.get_executor(), [done = std::move(done)] { done(std::error_code()); });
}

void PlainStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) {
  m_socket.async_read_some(buffer, std::move(done));
}

void PlainStream::AsyncWrite(std::span<const asio::const_buffer> buffers, IoHandler done) {
  // One gathered write per call: the frames ready at once cost one system call.
  asio::async_write(m_socket, buffers, std::move(done));
}

void PlainStream::Close() {
  std::error_code ignored;
  // Shutdown comes before close, so the peer sees the end of the stream. Errors are ignored, so
  // closing an already-reset socket is harmless.
  m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_socket.close(ignored);
}

asio::ip::tcp::endpoint PlainStream::RemoteEndpoint() const {
  std::error_code error;
  const asio::ip::tcp::endpoint peer = m_socket.remote_endpoint(error);
  // A disconnected socket yields a default endpoint here instead of throwing.
  return error ? asio::ip::tcp::endpoint() : peer;
}

}  // namespace orvane::server
