#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/config/ServerConfig.h"
#include "server/service/chat/ChatChannel.h"
#include "server/service/chat/ChatSnapshot.h"
#include "server/service/clients/ClientChannel.h"
#include "server/service/cluster/ClusterClients.h"

namespace orvane::server {

/// Every chat channel of the server and every change to them, each with the messages it owes
/// the members. Channels are found without regard to letter case, made when someone first
/// enters and gone with their last member (their bans with them). Callers have checked who
/// may ask for a change; the limits of `ChatLimits` are checked here.
class ChatRooms {
 public:
  using Member = ChatChannel::Member;

  ChatRooms(const ChatLimits& limits, const ClusterClients& clients)
      : m_limits(limits), m_clients(clients) {}

  /// How a client comes in: he named the channel himself, or staff brought him in (which no
  /// ban or invitation rule stops).
  enum class Entry { ByName, BroughtIn };

  /// Lets the client in as the signed-in user; a member already in gets the list again.
  /// Returns why he may not enter, or an empty text once he is in. A client who came by name
  /// has been told why already (a system line, or "banned").
  std::string Enter(const std::shared_ptr<ClientChannel>& client, std::string_view channel,
                    Entry entry);
  /// The client leaves the channel; the others are told, ops pass on.
  void Leave(const ClientChannel& client, std::string_view channel);
  /// The client leaves every channel he is in.
  void LeaveAll(const ClientChannel& client);
  /// The member is put out of the channel and told so.
  void Kick(std::string_view channel, const ClientChannel& member);
  /// Bans the user from the channel and puts him out if he is in; false when the ban list is
  /// full.
  bool Ban(std::string_view channel, std::string_view userName);
  bool Unban(std::string_view channel, std::string_view userName);
  void GiveOps(std::string_view channel, const ClientChannel& member);
  /// Sends the member's line to every other member, under his own name.
  void Relay(const ClientChannel& sender, std::string_view channel, std::string_view line);
  /// Records the invitation and sends it to every client signed in as the invitee. Returns why
  /// it could not be sent, or an empty text. Only staff invite into a staff channel.
  std::string Invite(const ClientChannel& inviter, std::string_view channel,
                     std::string_view invitee);
  /// The invitee declines; the inviter, when he is still in the channel, is told. Nothing
  /// happens for an invitation that was never made.
  void Decline(ClientChannel& invitee, std::string_view channel, std::string_view inviter);

  /// The channel, or nullptr.
  ChatChannel* Find(std::string_view channel);
  /// The channel's member for this client, or nullptr when he is not in it.
  const Member* MemberOf(std::string_view channel, const ClientChannel& client);
  /// Every channel by its name (as the first member spelled it), in the order of the names.
  std::map<std::string, const ChatChannel*> Channels() const;

  /// Every channel as it is now, for a process that starts while this one runs.
  ChatSnapshot Snapshot() const;
  /// Replaces every channel with the snapshot's, leaving out the members who have departed
  /// since it was taken (ops pass on as when they leave).
  void Restore(const ChatSnapshot& snapshot);

  /// Tells the client a system line in the channel (a line with no sender).
  static void Tell(ClientChannel& client, std::string_view spelling, std::string_view line);
  /// Tells the member a system line in his channel.
  static void Tell(const Member& member, std::string_view line);

 private:
  struct Room {
    std::string name;  ///< as the first member spelled it
    ChatChannel channel;
  };

  /// Enter without the ban, which Enter checks first.
  std::string Admit(const std::shared_ptr<ClientChannel>& client, std::string_view channel,
                    Entry entry);
  static void Send(const Member& to, std::string_view code, std::string_view subject,
                   std::string_view data);
  void SendToAll(const ChatChannel& channel, std::string_view code, std::string_view subject,
                 std::string_view data, const ClientChannel* except = nullptr);
  /// Takes the member out and tells the rest; the room goes when it is empty.
  void Remove(std::map<std::string, Room>::iterator room, const ClientChannel& client);
  std::map<std::string, Room>::iterator FindRoom(std::string_view channel);

  const ChatLimits& m_limits;
  const ClusterClients& m_clients;
  std::map<std::string, Room> m_rooms;  // by folded name
  /// The folded names of the channels each client is in.
  std::unordered_map<const ClientChannel*, std::set<std::string>> m_memberships;
};

}  // namespace orvane::server
