#pragma once

#include "server/service/ChatCommands.h"
#include "server/service/ChatRooms.h"
#include "server/service/ClusterClients.h"
#include "server/service/ClusterRoutes.h"
#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// The chat requests: entering and leaving channels, lines, invitations, kicks, the staff's
/// channel requests and the "/" commands. Every request acts for the signed-in sender alone:
/// the user part a client writes into a chat address names whom he is talking about, never who
/// he is, and lines go only to channels he is in. A client leaves every channel when he departs.
/// The channels are kept alike in every server process on the database: each request is relayed
/// (ClusterRoutes) and run by every process for its members, and each process lets go of the
/// members of one that stops.
class ChatService {
 public:
  ChatService(ServerContext& context, ClusterClients& clients);

  void Register(ClusterRoutes& routes);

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
  ClusterClients& m_clients;
  ChatRooms m_rooms;
  ChatCommands m_commands;
};

}  // namespace orvane::server
