#pragma once

#include <cstddef>
#include <functional>
#include <system_error>
#include <span>

#include <asio/any_io_executor.hpp>
#include <asio/buffer.hpp>
#include <asio/ip/tcp.hpp>

namespace orvane::server {

/// The bytes a Connection reads and writes, whatever carries them: plain TCP, TLS, or memory
/// in a test. At most one read and one write are outstanding at a time, and every handler runs
/// on Executor().
class ClientStream {
 public:
  using IoHandler = std::function<void(const std::error_code&, std::size_t)>;

  virtual ~ClientStream() = default;

  /// Runs once before the first read: the TLS handshake, or nothing at all for plain TCP.
  virtual void AsyncStart(std::function<void(const std::error_code&)> done) = 0;
  virtual void AsyncReadSome(asio::mutable_buffer buffer, IoHandler done) = 0;
  /// Writes the buffers one after another, whole; the list and the bytes must stay in place
  /// until done runs.
  virtual void AsyncWrite(std::span<const asio::const_buffer> buffers, IoHandler done) = 0;
  /// Closes at once; operations still outstanding end with an error. Safe to call twice.
  virtual void Close() = 0;
  /// The peer's address; a default endpoint when it is not known.
  virtual asio::ip::tcp::endpoint RemoteEndpoint() const = 0;
  virtual asio::any_io_executor Executor() = 0;
};

}  // namespace orvane::server
