/*
 * Turns the channels into a snapshot that names each member by his cluster name, and rebuilds the
 * channels from such a snapshot using the clients the cluster knows now. Snapshot records each
 * room's name, openness, next index, ops holder, members, bans and invitations. Restore discards
 * all current state and re-adds only members whose clients can still be found. It skips channels
 * left empty and rebuilds the membership index from what remains.
 */
#include <unordered_map>

#include "core/util/KeyedCollection.h"
#include "server/service/chat/ChatRooms.h"
#include "server/service/cluster/ClusterMember.h"

namespace orvane::server {
namespace {

std::string ClusterNameOf(const ChatChannel::Member& member) {
  const std::shared_ptr<ClientChannel> client = member.client.lock();
  // A client that is gone, or that is not a ClusterMember, yields an empty name.
  const auto* clusterMember = dynamic_cast<const ClusterMember*>(client.get());
  return clusterMember ? clusterMember->Name() : std::string();
}

}  // namespace

ChatSnapshot ChatRooms::Snapshot() const {
  ChatSnapshot snapshot;
  for (const auto& [folded, room] : m_rooms) {
    const ChatChannel& channel = room.channel;
    const Member* ops = channel.OpsHolder();
    ChatSnapshot::Channel taken{
        room.name, channel.Open(), channel.NextIndex(),  ops ? ClusterNameOf(*ops) : std::string(),
        {},        channel.Bans(), channel.Invitations()};
    for (const Member& member : channel.Members()) {
      taken.members.push_back({ClusterNameOf(member), member.name, member.spelling, member.index});
    }
    snapshot.channels.push_back(std::move(taken));
  }
  return snapshot;
}

void ChatRooms::Restore(const ChatSnapshot& snapshot) {
  m_rooms.clear();
  m_memberships.clear();
  for (const ChatSnapshot::Channel& taken : snapshot.channels) {
    ChatChannel channel(taken.open);
    const ClientChannel* opsHolder = nullptr;
    for (const ChatSnapshot::Member& member : taken.members) {
      // One who departed since the snapshot was taken is gone here too.
      const std::shared_ptr<ClientChannel> client = m_clients.Find(member.clusterName);
      if (!client) continue;
      channel.Restore(client, member.userName, member.spelling, member.index);
      if (member.clusterName == taken.opsHolder) opsHolder = client.get();
    }
    // A channel whose members have all departed is not recreated, so its bans and invitations are
    // dropped with it.
    if (channel.Empty()) continue;
    // An ops holder who departed passed ops to the first member, as when he leaves.
    if (opsHolder) channel.GiveOps(*opsHolder);
    // Carries the channel's index counter on from the snapshot rather than from the restored
    // members.
    channel.RestoreNextIndex(taken.nextIndex);
    for (const std::string& ban : taken.bans) channel.Ban(ban);
    for (const auto& [invitee, inviter] : taken.invitations) channel.Invite(invitee, inviter);
    const std::string folded = FoldKey(taken.name);
    // The per-client index is rebuilt from the restored members alone, matching Restore's cleared
    // state.
    for (const Member& member : channel.Members()) m_memberships[member.id].insert(folded);
    // If two snapshot channels fold to the same key, the later one replaces the earlier.
    m_rooms.insert_or_assign(folded, Room{taken.name, std::move(channel)});
  }
}

}  // namespace orvane::server
