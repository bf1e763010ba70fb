#pragma once

#include "core/transport/CommandMessage.h"

namespace orvane::client {

class ClientSession;
class WindowRegistry;

/// Reacts to one completed command message of the session, on the windows of the registry: clears
/// WaitingForResponse, then runs the first row of the command table whose code equals the message's
/// code exactly. Codes of no row, and rows whose windows do not exist yet, change nothing more.
///
/// The chat rows go to ChatDispatch, which opens a channel's window when a message calls for it.
///
/// The client's own messages come back here once they have gone out. Their packet identifiers
/// carry the client's prefix "c", which the server's never do, and that is how two of them are
/// kept from looping: a returned own "Chat->RemoveUser" is dropped, so the channel its window
/// left stays closed; and a returned own notice (an own "ChatData" with no user part, the
/// form in which a trigger's answer goes back to a channel) is shown but never offered to the
/// scripts, so it cannot set off another notice. The user's own chat lines carry his name, are
/// offered to the scripts like any line and are shown then, once (the server does not echo
/// them), in their channel's window while it is still open.
void DispatchCommand(ClientSession& session, WindowRegistry& windows,
                     const orvane::CommandMessage& message);

}  // namespace orvane::client
