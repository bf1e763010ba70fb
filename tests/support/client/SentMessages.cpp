/*
 * Orders received client messages by the number in their packet identifier and renders each as
 * "code|parameter|data".
 */
#include "support/client/SentMessages.h"

#include <algorithm>

namespace orvane::support {

long long PacketNumber(const std::string& pID) {
  // Skips the one-character prefix, so "c12" gives 12; shorter identifiers give 0.
  return pID.size() > 1 ? std::stoll(pID.substr(1)) : 0;
}

std::vector<std::string> InSendingOrder(std::vector<orvane::CommandMessage> messages) {
  // Stable, so messages with equal numbers keep their arrival order.
  std::stable_sort(messages.begin(), messages.end(), [](const auto& first, const auto& second) {
    return PacketNumber(first.pID) < PacketNumber(second.pID);
  });
  std::vector<std::string> sent;
  for (const orvane::CommandMessage& message : messages) {
    sent.push_back(message.RequestCC + "|" + message.RequestParam + "|" + message.RequestData);
  }
  return sent;
}

}  // namespace orvane::support
