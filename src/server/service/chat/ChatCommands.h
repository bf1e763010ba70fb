#pragma once

#include <string>
#include <string_view>

#include "server/config/ServerConfig.h"
#include "server/service/chat/ChatRooms.h"
#include "server/service/dispatch/Request.h"

namespace orvane::server {

/// The "/" lines typed into a chat window, which the client passes on as "Chat->Command":
/// /help, /who, /list, /invite, /kick, /ban, /unban and /ops, each answered with system lines
/// in the sender's channel. "/join", "/invite2" and "/kick2" the client carries out itself
/// before passing them on, so they are left alone here.
class ChatCommands {
 public:
  ChatCommands(const ChatLimits& limits, ChatRooms& rooms) : m_limits(limits), m_rooms(rooms) {}

  /// Runs the line of a "Chat->Command" from a member of the channel its address names; from
  /// anyone else it is dropped.
  void Run(Request& request);

 private:
  struct Typed;

  void Who(const Typed& typed);
  void List(const Typed& typed);
  void Invite(const Typed& typed);
  /// The ops holder's commands: put out, ban, let in again, hand ops on.
  void Kick(const Typed& typed);
  void Ban(const Typed& typed);
  void Unban(const Typed& typed);
  void Ops(const Typed& typed);
  /// Whether the sender holds ops; tells him otherwise.
  bool HoldsOps(const Typed& typed);
  /// The member the argument (or, without one, the selected row) names; tells the sender when
  /// there is none.
  const ChatRooms::Member* Named(const Typed& typed);

  const ChatLimits& m_limits;
  ChatRooms& m_rooms;
};

}  // namespace orvane::server
