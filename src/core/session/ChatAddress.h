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

/// Splits a parameter into its chat address: "..." is appended and the text split at every
/// ".", so the three parts always exist; a parameter with more dots shifts them.
ChatAddress SplitChatAddress(std::string_view parameter);

/// Writes the parameter SplitChatAddress reads: the three parts joined by ".", without the
/// trailing empty ones ("Lobby", "Lobby.ann", "Lobby..bob"). Parts must not hold a ".".
std::string WriteChatAddress(const ChatAddress& address);

}  // namespace orvane
