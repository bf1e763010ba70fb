#include "core/session/ChatAddress.h"

#include <vector>

#include "core/util/TextUtil.h"

namespace orvane {

ChatAddress SplitChatAddress(std::string_view parameter) {
  std::vector<std::string> parts = Split(std::string(parameter) + "...", ".");
  return ChatAddress{std::move(parts[0]), std::move(parts[1]), std::move(parts[2])};
}

std::string WriteChatAddress(const ChatAddress& address) {
  if (address.newFor.empty()) {
    return address.user.empty() ? address.channel : address.channel + "." + address.user;
  }
  return address.channel + "." + address.user + "." + address.newFor;
}

}  // namespace orvane
