#pragma once

#include "server/service/ChatCommands.h"
#include "server/service/ChatRooms.h"
#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The chat requests: entering and leaving channels, lines, invitations, kicks, the staff's
/// channel requests and the "/" commands. Every request acts for the signed-in sender alone:
/// the user part a client writes into a chat address names whom he is talking about, never who
/// he is, and lines go only to channels he is in. A client leaves every channel when he departs.
class ChatService {
 public:
  explicit ChatService(ServerContext& context);

  void Register(Dispatcher& dispatcher);

 private:
  void GetUserList(Request& request);
  void Data(Request& request);
  void RemoveUser(Request& request);
  void InviteUser(Request& request);
  void DeclineInvite(Request& request);
  void KickUser(Request& request);
  void ForceInvite(Request& request);
  void SetSettings(Request& request);

  /// The sender's membership of the channel a staff request names, or nullptr after telling him
  /// why he may not ask.
  const ChatRooms::Member* StaffMember(Request& request);

  ServerContext& m_context;
  ChatRooms m_rooms;
  ChatCommands m_commands;
};

}  // namespace orvane::server
