/*
 * Cuts text to 80 characters for a log line and turns control characters into '?'; for example,
 * 100 characters become 80 plus "...".
 */
#include "server/util/LogText.h"

#include "core/util/TextChecks.h"

namespace orvane::server {

std::string LogText(std::string_view text) {
  constexpr std::size_t kMaxLength = 80;
  std::string out;
  for (char character : text.substr(0, kMaxLength)) {
    out += IsControlCharacter(character) ? '?' : character;
  }
  if (text.size() > kMaxLength) out += "...";
  return out;
}

}  // namespace orvane::server
