/*
 * Filters a chat line byte by byte before the server relays it, keeping tabs and every character
 * that IsControlCharacter does not flag.
 */
#include "core/chat/ChatLine.h"

#include "core/util/TextChecks.h"

namespace orvane {

std::string RelayedChatLine(std::string_view line) {
  std::string relayed;
  relayed.reserve(line.size());
  for (char character : line) {
    if (character == '\t' || !IsControlCharacter(character)) relayed += character;
  }
  return relayed;
}

}  // namespace orvane
