/*
 * Cuts text to its first 80 bytes for a log line, turns control bytes into '?', and adds "..."
 * when it cut.
 */
#include "server/LogText.h"

namespace orvane::server {

std::string LogText(std::string_view text) {
  constexpr std::size_t kMaxLength = 80;
  std::string out;
  for (char character : text.substr(0, kMaxLength)) {
    const auto code = static_cast<unsigned char>(character);
    out += code < 0x20 || code == 0x7F ? '?' : character;
  }
  if (text.size() > kMaxLength) out += "...";
  return out;
}

}  // namespace orvane::server
