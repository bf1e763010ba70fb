#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// The address a chat command message carries in its parameter.
struct ChatAddress {
  std::string channel;
  std::string user;    ///< the user the message is about
  std::string newFor;  ///< the user the message is meant for

  bool operator==(const ChatAddress&) const = default;
};

/// A user name as a chat address carries it. The parts of an address are split at ".", which a
/// user name may hold ("j.doe"), so each "." of a name travels as "/", which no user name holds.
std::string AddressedName(std::string_view userName);
/// The user name an address part carries: the reverse of AddressedName.
std::string NameFromAddress(std::string_view part);

/// Splits a parameter into its chat address: "..." is appended and the text split at every
/// ".", so the three parts always exist; a parameter with more dots shifts them. The user parts
/// are read back into user names (NameFromAddress).
ChatAddress SplitChatAddress(std::string_view parameter);

/// Writes the parameter SplitChatAddress reads: the three parts joined by ".", without the
/// trailing empty ones ("Lobby", "Lobby.ann", "Lobby..bob"), the user parts as AddressedName
/// writes them. The channel must not hold a ".".
std::string WriteChatAddress(const ChatAddress& address);

}  // namespace orvane
