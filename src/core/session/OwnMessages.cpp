/*
 * Recognises this side's own messages returned by the transport, by packet-identifier prefix, so
 * the dispatcher can drop looping leaves and notices.
 */
#include "core/session/OwnMessages.h"

#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"

namespace orvane {

bool IsOwnMessage(std::string_view pID, std::string_view keyCode) {
  // An empty prefix matches nothing, since every identifier starts with the empty string.
  return !keyCode.empty() && pID.starts_with(keyCode);
}

bool IsReturnedOwnLeave(std::string_view requestCC, std::string_view pID,
                        std::string_view keyCode) {
  return requestCC == kChatRemoveUserCommand && IsOwnMessage(pID, keyCode);
}

bool IsReturnedOwnNotice(std::string_view requestCC, std::string_view requestParam,
                         std::string_view pID, std::string_view keyCode) {
  return requestCC == kChatDataCommand && IsOwnMessage(pID, keyCode) &&
         SplitChatAddress(requestParam).user.empty();
}

}  // namespace orvane
