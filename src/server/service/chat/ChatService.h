#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <asio/steady_timer.hpp>

#include "server/service/chat/ChatCommands.h"
#include "server/service/chat/ChatRooms.h"
#include "server/service/cluster/Cluster.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// The chat requests: entering and leaving channels, lines, invitations, kicks, the staff's
/// channel requests and the "/" commands. Every request acts for the signed-in sender alone:
/// the user part a client writes into a chat address names whom he is talking about, never who
/// he is, and lines go only to channels he is in. A client leaves every channel when he departs.
/// The channels are kept alike in every server process on the database: each request is relayed
/// (ClusterRoutes) and run by every process for its members, and each process lets go of the
/// members of one that stops. A process that starts (or hears again after it could not) holds
/// the chat requests it hears until another sends it a snapshot of the channels as they stood
/// at its start, or until `snapshotWait` has passed without one, as it does when it runs alone.
/// The snapshot is taken in only once the rosters of the processes it names are in, so its
/// members are known and those who departed meanwhile are left out; the held requests then run
/// in their order.
class ChatService {
 public:
  static constexpr std::chrono::milliseconds kSnapshotWait{3000};

  ChatService(ServerContext& context, Cluster& cluster,
              std::chrono::milliseconds snapshotWait = kSnapshotWait);

  void Register();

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

  void CatchUp();
  void HeardSnapshot(const RelayTopics::Fields& fields);
  /// Takes the snapshot in once the clients it names are known here.
  void TryRestore();
  void GoLive();

  ServerContext& m_context;
  Cluster& m_cluster;
  ClusterClients& m_clients;
  ChatRooms m_rooms;
  ChatCommands m_commands;
  std::chrono::milliseconds m_snapshotWait;
  asio::steady_timer m_waitForSnapshot;
  bool m_catchingUp = false;
  /// The first snapshot heard while catching up, until its members are known.
  std::optional<ChatSnapshot> m_snapshot;
  std::string m_snapshotSender;
};

}  // namespace orvane::server
