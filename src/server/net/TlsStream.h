#pragma once

#include <string>

#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>

#include "server/net/ClientStream.h"

namespace orvane::server {

/// A client over TLS: the handshake runs in AsyncStart, and the bytes read and written are
/// the decrypted ones. The context must outlive the stream.
class TlsStream : public ClientStream {
 public:
  TlsStream(asio::ip::tcp::socket socket, asio::ssl::context& context);

  void AsyncStart(std::function<void(const std::error_code&)> done) override;
  void AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) override;
  void AsyncWrite(std::span<const asio::const_buffer> buffers, IoHandler done) override;
  /// Closes the socket without the TLS goodbye: the connection ends either because the client
  /// misbehaved or is gone, or because the server stops, and neither waits for the peer.
  void Close() override;
  asio::ip::tcp::endpoint RemoteEndpoint() const override;
  asio::any_io_executor Executor() override { return m_stream.get_executor(); }

 private:
  asio::ssl::stream<asio::ip::tcp::socket> m_stream;
  // Several frames joined for one write: TLS writes one buffer at a time, a record each.
  std::string m_joined;
};

}  // namespace orvane::server
