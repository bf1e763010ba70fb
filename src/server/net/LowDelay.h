#pragma once

#include <asio/ip/tcp.hpp>

namespace orvane::server {

/// Replies with data go out as a headers frame and then data frames; without this each waits
/// for the client's delayed acknowledgement of the one before.
inline void SetLowDelay(asio::ip::tcp::socket& socket) {
  std::error_code ignored;
  socket.set_option(asio::ip::tcp::no_delay(true), ignored);
}

}  // namespace orvane::server
