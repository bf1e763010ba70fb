/*
 * Wraps an accepted socket in an OpenSSL stream behind the ClientStream interface. AsyncStart runs
 * the server-side handshake, and reads and writes pass through the TLS layer. Close and
 * RemoteEndpoint act on the underlying TCP socket directly.
 */
#include "server/net/TlsStream.h"

#include <utility>

#include <asio/write.hpp>

#include "server/net/LowDelay.h"

namespace orvane::server {

TlsStream::TlsStream(asio::ip::tcp::socket socket, asio::ssl::context& context)
    : m_stream(std::move(socket), context) {
  // Nagle's delay is switched off on the TCP layer beneath TLS, where the segments are actually
  // sent.
  SetLowDelay(m_stream.next_layer());
}

void TlsStream::AsyncStart(std::function<void(const std::error_code&)> done) {
  m_stream.async_handshake(asio::ssl::stream_base::server, std::move(done));
}

void TlsStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) {
  m_stream.async_read_some(buffer, std::move(done));
}

void TlsStream::AsyncWrite(std::span<const asio::const_buffer> buffers, IoHandler done) {
  // A single buffer is written in place, with no copy.
  if (buffers.size() == 1) {
    asio::async_write(m_stream, buffers.front(), std::move(done));
    return;
  }
  // Several buffers are copied into m_joined so they leave as one write rather than one record
  // each. Because m_joined is reused, no second write may start before done has run.
  m_joined.clear();
  for (const asio::const_buffer& buffer : buffers) {
    m_joined.append(static_cast<const char*>(buffer.data()), buffer.size());
  }
  asio::async_write(m_stream, asio::buffer(m_joined),
                    [this, done = std::move(done)](const std::error_code& error, std::size_t n) {
                      // An idle connection keeps no copy of its last burst; done holds the
                      // connection, and with it this stream, until it returns.
                      std::string().swap(m_joined);
                      done(error, n);
                    });
}

void TlsStream::Close() {
  std::error_code ignored;
  asio::ip::tcp::socket& socket = m_stream.next_layer();
  socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

asio::ip::tcp::endpoint TlsStream::RemoteEndpoint() const {
  std::error_code error;
  // The peer is read from the TCP layer; an error gives a default endpoint instead of throwing.
  const asio::ip::tcp::endpoint peer = m_stream.next_layer().remote_endpoint(error);
  return error ? asio::ip::tcp::endpoint() : peer;
}

}  // namespace orvane::server
