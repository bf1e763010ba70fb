/*
 * Checks whether a text may name a chat channel, recognises the staff channels by prefix, and
 * builds a user's staff channel names from the header's prefixes.
 */
#include "core/chat/ChannelName.h"

#include <algorithm>

#include "core/session/ChatAddress.h"
#include "core/util/KeyedCollection.h"
#include "core/util/TextChecks.h"

namespace orvane {
namespace {

bool StartsWithFolded(std::string_view name, std::string_view prefix) {
  // Only the first prefix.size() characters are folded and compared, so "helpdesk-x" and
  // "HELPDESK-x" both count; a name shorter than the prefix never does.
  return name.size() >= prefix.size() && FoldKey(name.substr(0, prefix.size())) == FoldKey(prefix);
}

}  // namespace

bool IsChannelName(std::string_view name) {
  // The length is counted in bytes, so a name with multibyte characters reaches the limit sooner.
  if (name.empty() || name.size() > kMaxChannelNameLength) return false;
  return std::none_of(name.begin(), name.end(), [](char character) {
    return character == '.' || character == ',' || character == '|' ||
           IsControlCharacter(character);
  });
}

bool IsStaffChannel(std::string_view name) {
  return StartsWithFolded(name, kHelpDeskChannelPrefix) ||
         StartsWithFolded(name, kPrivateChannelPrefix);
}

std::string HelpDeskChannel(std::string_view userName) {
  return std::string(kHelpDeskChannelPrefix) + AddressedName(userName);
}

std::string PrivateChannel(std::string_view userName) {
  return std::string(kPrivateChannelPrefix) + AddressedName(userName);
}

}  // namespace orvane
