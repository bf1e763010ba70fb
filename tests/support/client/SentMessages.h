#pragma once

#include <string>
#include <vector>

#include "core/transport/CommandMessage.h"

namespace orvane::support {

/// The number of a packet the client sent: its identifier without the prefix.
long long PacketNumber(const std::string& pID);

/// The messages as "code|parameter|data", in the order the client sent them. A message without
/// data arrives whole at once and so can overtake one whose data is still coming; the packet
/// numbers tell the order of sending.
std::vector<std::string> InSendingOrder(std::vector<orvane::CommandMessage> messages);

}  // namespace orvane::support
