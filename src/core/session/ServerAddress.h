#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

/// The testing server's port when the address names none.
inline constexpr std::uint16_t kDefaultServerPort = 1222;

/// Where to connect: a host name or address and a port.
struct ServerAddress {
  std::string host;
  std::uint16_t port = kDefaultServerPort;

  bool operator==(const ServerAddress&) const = default;
};

/// Reads the text of the server box: a host name or address, optionally followed by ":" and a
/// port ("host:1300", "[::1]:1300"). An IPv6 address without brackets is all host. Blanks
/// around the text are ignored; a port that is not a number from 1 to 65535 leaves the whole
/// text as the host, so the connect fails visibly instead of going somewhere else.
ServerAddress ParseServerAddress(std::string_view text);

}  // namespace orvane
