#include "server/net/TlsStream.h"

#include <utility>

#include <asio/write.hpp>

#include "server/net/LowDelay.h"

namespace orvane::server {

TlsStream::TlsStream(asio::ip::tcp::socket socket, asio::ssl::context& context)
    : m_stream(std::move(socket), context) {
  SetLowDelay(m_stream.next_layer());
}

void TlsStream::AsyncStart(std::function<void(const std::error_code&)> done) {
  m_stream.async_handshake(asio::ssl::stream_base::server, std::move(done));
}

void TlsStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) {
  m_stream.async_read_some(buffer, std::move(done));
}

void TlsStream::AsyncWrite(asio::const_buffer buffer, IoHandler done) {
  asio::async_write(m_stream, buffer, std::move(done));
}

void TlsStream::Close() {
  std::error_code ignored;
  asio::ip::tcp::socket& socket = m_stream.next_layer();
  socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

asio::ip::tcp::endpoint TlsStream::RemoteEndpoint() const {
  std::error_code error;
  const asio::ip::tcp::endpoint peer = m_stream.next_layer().remote_endpoint(error);
  return error ? asio::ip::tcp::endpoint() : peer;
}

}  // namespace orvane::server
