#pragma once

#include <string_view>

namespace orvane {

// The transport reports this side's own command messages once more after they have gone out,
// and the dispatcher sees them like incoming ones. Two of them would loop if handled as
// incoming: the "Chat->RemoveUser" a closing chat window sends would reopen that window, and
// the notice sent back to a channel when a chat line set off a trigger during a test would be
// offered to the scripts again and answered with another notice. Own messages are told apart by
// their packet identifier, which carries this side's prefix; the server numbers its own packets
// with another one.

/// Whether a completed message is one of this side's own: its identifier starts with the prefix.
bool IsOwnMessage(std::string_view pID, std::string_view keyCode);

/// A returned own "Chat->RemoveUser": the channel it leaves stays closed.
bool IsReturnedOwnLeave(std::string_view requestCC, std::string_view pID, std::string_view keyCode);

/// A returned own notice: an own "ChatData" whose address has no user part (the user's own
/// lines carry his name there). It is shown but never offered to the scripts, so it cannot set
/// off another notice.
bool IsReturnedOwnNotice(std::string_view requestCC, std::string_view requestParam,
                         std::string_view pID, std::string_view keyCode);

}  // namespace orvane
