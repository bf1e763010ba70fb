#pragma once

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace orvane::server {

/// Gives the memory freed by closed connections back to the system. The allocator keeps what
/// was freed for the process to reuse, so a burst of clients that were owed much would leave
/// the server that large; a moment after connections close, the free memory is returned.
class FreedMemory {
 public:
  explicit FreedMemory(asio::io_context& io) : m_timer(io) {}

  /// Returns the free memory a second from now, once for all the closes until then.
  void ReturnSoon();

 private:
  asio::steady_timer m_timer;
  bool m_armed = false;
};

}  // namespace orvane::server
