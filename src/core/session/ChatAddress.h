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

}  // namespace orvane
