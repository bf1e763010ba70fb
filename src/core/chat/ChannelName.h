#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

/// The longest channel name a channel may have.
inline constexpr std::size_t kMaxChannelNameLength = 64;

/// Help-desk staff answer a waiting user in the channel of this prefix and his name.
inline constexpr std::string_view kHelpDeskChannelPrefix = "Helpdesk-";
/// The user manager talks to one user in the channel of this prefix and his name.
inline constexpr std::string_view kPrivateChannelPrefix = "Private-";

/// Whether a text can name a channel: not empty, at most kMaxChannelNameLength characters, and
/// without "." (which splits a chat address), "," or "|" (which split the member list) or
/// control characters.
bool IsChannelName(std::string_view name);

/// Whether the channel is one of the staff's private channels ("Helpdesk-..." or
/// "Private-...", letter case ignored): only staff open them, and others enter only when
/// brought in.
bool IsStaffChannel(std::string_view name);

/// The help-desk channel in which staff answer this user. The user's name is written as chat
/// addresses carry it, so a name with "." still makes a channel name.
std::string HelpDeskChannel(std::string_view userName);
/// The user manager's private channel with this user, his name written as for HelpDeskChannel.
std::string PrivateChannel(std::string_view userName);

}  // namespace orvane
