/*
 * Splits the server box text into host and port; when no valid port can be read, the whole trimmed
 * text becomes the host with the default port.
 */
#include "core/session/ServerAddress.h"

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

// Strips spaces and tabs at both ends; blank text yields empty.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::uint16_t> ReadPort(std::string_view text) {
  // Capping at five digits keeps stoi within int range.
  if (text.empty() || text.size() > 5) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int port = std::stoi(std::string(text));
  // Zero and values like 70000 fall outside 1 to 65535.
  if (port < 1 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

ServerAddress ParseServerAddress(std::string_view text) {
  const std::string_view address = Trim(text);
  // In the bracketed form the host lies between the brackets; anything after "]" other than ":"
  // and a valid port keeps the whole text.
  if (address.starts_with('[')) {
    const std::size_t close = address.find(']');
    if (close != std::string_view::npos) {
      const std::string_view host = address.substr(1, close - 1);
      const std::string_view rest = address.substr(close + 1);
      if (rest.empty()) return ServerAddress{std::string(host)};
      if (rest.starts_with(':')) {
        if (const std::optional<std::uint16_t> port = ReadPort(rest.substr(1))) {
          return ServerAddress{std::string(host), *port};
        }
      }
    }
    return ServerAddress{std::string(address)};
  }
  const std::size_t colon = address.find(':');
  // No colon, or a second colon as in a bare "::1", means no port.
  if (colon == std::string_view::npos || address.find(':', colon + 1) != std::string_view::npos) {
    return ServerAddress{std::string(address)};
  }
  if (const std::optional<std::uint16_t> port = ReadPort(address.substr(colon + 1))) {
    return ServerAddress{std::string(address.substr(0, colon)), *port};
  }
  return ServerAddress{std::string(address)};
}

}  // namespace orvane
