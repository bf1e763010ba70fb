/*
 * Converts between a ChatAddress and its dot-separated parameter text, carrying the dots of user
 * names as "/".
 */
#include "core/session/ChatAddress.h"

#include <algorithm>
#include <vector>

#include "core/util/TextUtil.h"

namespace orvane {

std::string AddressedName(std::string_view userName) {
  std::string part(userName);
  std::replace(part.begin(), part.end(), '.', '/');
  return part;
}

std::string NameFromAddress(std::string_view part) {
  std::string name(part);
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

ChatAddress SplitChatAddress(std::string_view parameter) {
  // "Lobby.ann" becomes "Lobby.ann...", which splits into "Lobby", "ann" and empty parts, so
  // indexes 0 to 2 always exist.
  std::vector<std::string> parts = Split(std::string(parameter) + "...", ".");
  return ChatAddress{std::move(parts[0]), NameFromAddress(parts[1]), NameFromAddress(parts[2])};
}

std::string WriteChatAddress(const ChatAddress& address) {
  const std::string user = AddressedName(address.user);
  if (address.newFor.empty()) {
    // With no newFor, an empty user drops its dot too, leaving the channel alone.
    return user.empty() ? address.channel : address.channel + "." + user;
  }
  return address.channel + "." + user + "." + AddressedName(address.newFor);
}

}  // namespace orvane
