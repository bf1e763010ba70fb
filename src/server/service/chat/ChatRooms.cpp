/*
 * Keeps every chat channel keyed by its case-folded name, along with an index of the folded
 * channel names each client is in, and keeps the two in step. Enter checks the ban and then calls
 * Admit, which applies the invitation, staff, size and per-client limits, creates the room on
 * first entry and announces the newcomer. Leave, LeaveAll, Kick and Ban all end in Remove, which
 * updates both maps, drops an emptied room and tells the others. Lines go out through Send, which
 * addresses each member under his own spelling of the channel and skips clients that are already
 * gone.
 */
#include "server/service/chat/ChatRooms.h"

#include "core/chat/ChannelName.h"
#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"

namespace orvane::server {

std::string ChatRooms::Enter(const std::shared_ptr<ClientChannel>& client, std::string_view channel,
                             Entry entry) {
  if (entry == Entry::ByName) {
    const ChatChannel* rules = Find(channel);
    // The ban is checked only for a by-name entry from someone not already a member. A member
    // asking again for the list is never refused, and one brought in skips the ban.
    if (rules && !rules->Find(*client) && rules->IsBanned(client->Session().userName)) {
      // The client closes the channel on this; a line after it would open it again.
      client->Reply(kChatBannedCommand, channel, "");
      return "You are banned from channel " + std::string(channel) + ".";
    }
  }
  std::string refusal = Admit(client, channel, entry);
  // Only a by-name entrant is told the refusal here, while for one brought in the caller gets the
  // text to pass on.
  if (!refusal.empty() && entry == Entry::ByName) Tell(*client, channel, refusal);
  return refusal;
}

std::string ChatRooms::Admit(const std::shared_ptr<ClientChannel>& client, std::string_view channel,
                             Entry entry) {
  const SessionState& session = client->Session();
  const std::string name(channel);
  auto room = FindRoom(channel);
  if (room != m_rooms.end()) {
    ChatChannel& rules = room->second.channel;
    // A member already in gets the list again, and none of the limits below apply and no one else
    // is told.
    if (rules.Find(*client)) {
      // Under the name as asked: the client looks its window up by it.
      if (entry == Entry::ByName) {
        client->Reply(kChatUserListCommand, name, WriteMemberList(rules.List()));
      }
      return {};
    }
    // The invitation rule binds only by-name entries, and staff pass it even then.
    if (entry == Entry::ByName && !rules.Open() && !rules.IsInvited(session.userName) &&
        !session.IsStaff())
      return "Channel " + name + " is open by invitation only.";
    // The newcomer is refused once the count reaches the limit: with a limit of 10, a channel
    // holding 10 members refuses the 11th.
    if (rules.Members().size() >= m_limits.maxMembersPerChannel)
      return "Channel " + name + " is full.";
  } else if (entry == Entry::ByName && IsStaffChannel(channel) && !session.IsStaff()) {
    return "Only help-desk staff can open channel " + name + ".";
  }
  // A client missing from m_memberships is in no channel and passes this check.
  if (auto held = m_memberships.find(client.get());
      held != m_memberships.end() && held->second.size() >= m_limits.maxChannelsPerClient) {
    return "You may be in at most " + std::to_string(m_limits.maxChannelsPerClient) +
           " channels at once.";
  }

  if (room == m_rooms.end()) {
    // The staff's private channels are closed to others from the first moment, not only from
    // the settings that follow.
    room =
        m_rooms.emplace(FoldKey(channel), Room{name, ChatChannel(!IsStaffChannel(channel))}).first;
  }
  ChatChannel& rules = room->second.channel;
  m_memberships[client.get()].insert(room->first);
  // Entering uses up any invitation still waiting for this user name.
  rules.ForgetInvitations(session.userName);
  const Member& joined = rules.Add(client, session.userName, name);
  const std::string index = std::to_string(joined.index);
  // The newcomer is left out of this announcement and gets the full list or his own add line
  // instead.
  SendToAll(rules, kChatAddUserCommand, joined.name, index, client.get());
  if (entry == Entry::ByName) {
    client->Reply(kChatUserListCommand, name, WriteMemberList(rules.List()));
  } else {
    // His own name in his own address opens his window, which then asks for the list.
    Send(joined, kChatAddUserCommand, joined.name, index);
  }
  return {};
}

void ChatRooms::Leave(const ClientChannel& client, std::string_view channel) {
  auto room = FindRoom(channel);
  if (room != m_rooms.end()) Remove(room, client);
}

void ChatRooms::LeaveAll(const ClientChannel& client) {
  auto memberships = m_memberships.find(&client);
  if (memberships == m_memberships.end()) return;
  // A copy, because each Leave erases from this set and may erase its whole entry while the loop
  // is still running.
  const std::set<std::string> channels = memberships->second;
  for (const std::string& channel : channels) Leave(client, channel);
}

void ChatRooms::Kick(std::string_view channel, const ClientChannel& member) {
  auto room = FindRoom(channel);
  if (room == m_rooms.end()) return;
  const Member* kicked = room->second.channel.Find(member);
  if (!kicked) return;
  // His own name in the removal closes his window and tells him he was put out.
  Send(*kicked, kChatRemoveUserCommand, kicked->name, "");
  Remove(room, member);
}

bool ChatRooms::Ban(std::string_view channel, std::string_view userName) {
  auto room = FindRoom(channel);
  if (room == m_rooms.end()) return false;
  ChatChannel& rules = room->second.channel;
  // Banning a name already banned adds no entry and so is allowed even at the limit. A new name is
  // refused once the list holds maxMembersPerChannel entries.
  if (!rules.IsBanned(userName) && rules.BanCount() >= m_limits.maxMembersPerChannel) return false;
  rules.Ban(userName);
  const std::string folded = FoldKey(userName);
  // Matches are collected first and removed afterwards, since Remove changes the member list this
  // loop walks. Every client of that user name, compared folded, is told and put out.
  std::vector<const ClientChannel*> banned;
  for (const Member& member : rules.Members()) {
    if (FoldKey(member.name) != folded) continue;
    if (auto client = member.client.lock()) client->Reply(kChatBannedCommand, member.spelling, "");
    banned.push_back(member.id);
  }
  // Removing the last member takes the room, and the ban, with it.
  for (const ClientChannel* member : banned) {
    // Looked up again each time, because Remove erases the room when its last member goes, which
    // leaves the old iterator invalid.
    room = FindRoom(channel);
    if (room != m_rooms.end()) Remove(room, *member);
  }
  return true;
}

bool ChatRooms::Unban(std::string_view channel, std::string_view userName) {
  ChatChannel* rules = Find(channel);
  // False when no such channel exists, otherwise ChatChannel::Unban decides.
  return rules && rules->Unban(userName);
}

void ChatRooms::GiveOps(std::string_view channel, const ClientChannel& member) {
  ChatChannel* rules = Find(channel);
  if (!rules || !rules->Find(member)) return;
  rules->GiveOps(member);
  // Everyone, the new holder included, is told who holds ops now.
  SendToAll(*rules, kChatSetOpsCommand, rules->OpsHolder()->name, "");
}

void ChatRooms::Relay(const ClientChannel& sender, std::string_view channel,
                      std::string_view line) {
  ChatChannel* rules = Find(channel);
  // A line from a non-member, or for a channel that does not exist, is dropped without a reply.
  const Member* from = rules ? rules->Find(sender) : nullptr;
  if (!from) return;
  if (line.size() > m_limits.maxLineLength) {
    Tell(*from, "Your line was not sent: a line may have at most " +
                    std::to_string(m_limits.maxLineLength) + " characters.");
    return;
  }
  // The sender's client shows his own line as it goes out; sending it back would show it
  // twice, and would offer his own notices to his scripts again.
  SendToAll(*rules, kChatDataCommand, from->name, line, &sender);
}

std::string ChatRooms::Invite(const ClientChannel& inviter, std::string_view channel,
                              std::string_view invitee) {
  ChatChannel* rules = Find(channel);
  const Member* from = rules ? rules->Find(inviter) : nullptr;
  if (!from) return {};
  // A test taker brought into a staff channel is there to be helped; he brings no one else in.
  if (IsStaffChannel(channel) && !inviter.Session().IsStaff()) {
    return "Only help-desk staff may invite anyone into channel " + from->spelling + ".";
  }
  const std::string name(invitee);
  // The checks run in order (already in, banned, not signed in, too many pending), and the first
  // one that fails gives the reason.
  if (rules->FindListed(invitee, "")) return "User " + name + " is already in this channel!";
  if (rules->IsBanned(invitee)) return "User " + name + " is banned from this channel.";
  const auto clients = m_clients.SignedInAs(invitee);
  if (clients.empty()) return "User " + name + " is not signed in.";
  // Inviting again someone who is already invited adds no entry, so it passes even at the limit.
  if (!rules->IsInvited(invitee) && rules->InvitationCount() >= m_limits.maxMembersPerChannel)
    return "Too many invitations of this channel are waiting for an answer.";
  rules->Invite(invitee, from->name);
  // Every client signed in under the invitee's name gets the invitation, addressed with the
  // inviter's channel spelling, the inviter's name and that client's own user name.
  for (const auto& client : clients) {
    const std::string& to = client->Session().userName;
    client->Reply(kChatInviteCommand, WriteChatAddress({from->spelling, from->name, to}),
                  from->name);
  }
  return {};
}

void ChatRooms::Decline(ClientChannel& invitee, std::string_view channel,
                        std::string_view inviter) {
  ChatChannel* rules = Find(channel);
  const std::string& name = invitee.Session().userName;
  // Nothing is said unless TakeInvitation finds this inviter's invitation to this user, which it
  // uses up.
  if (!rules || !rules->TakeInvitation(name, inviter)) return;
  const std::string folded = FoldKey(inviter);
  for (const Member& member : rules->Members()) {
    // Every member whose name folds to the inviter's is told, so each of his clients in the
    // channel hears it.
    if (FoldKey(member.name) == folded) {
      Tell(member, "User " + name + " has declined your invitation.");
    }
  }
}

ChatChannel* ChatRooms::Find(std::string_view channel) {
  auto room = FindRoom(channel);
  return room == m_rooms.end() ? nullptr : &room->second.channel;
}

const ChatRooms::Member* ChatRooms::MemberOf(std::string_view channel,
                                             const ClientChannel& client) {
  ChatChannel* rules = Find(channel);
  return rules ? rules->Find(client) : nullptr;
}

std::map<std::string, const ChatChannel*> ChatRooms::Channels() const {
  std::map<std::string, const ChatChannel*> channels;
  // Keyed by the spelled name, so the order follows that spelling and not the folded key.
  for (const auto& [folded, room] : m_rooms) channels.emplace(room.name, &room.channel);
  return channels;
}

void ChatRooms::Tell(ClientChannel& client, std::string_view spelling, std::string_view line) {
  // Addresses the client directly by channel spelling, so it also works for someone who is not a
  // member, such as a refused entrant.
  client.Reply(kChatDataCommand,
               WriteChatAddress({std::string(spelling), "", client.Session().userName}), line);
}

void ChatRooms::Tell(const Member& member, std::string_view line) {
  Send(member, kChatDataCommand, "", line);
}

void ChatRooms::Send(const Member& to, std::string_view code, std::string_view subject,
                     std::string_view data) {
  std::shared_ptr<ClientChannel> client = to.client.lock();
  // A member whose client has already gone is skipped without error.
  if (!client) return;
  client->Reply(code, WriteChatAddress({to.spelling, std::string(subject), to.name}), data);
}

void ChatRooms::SendToAll(const ChatChannel& channel, std::string_view code,
                          std::string_view subject, std::string_view data,
                          const ClientChannel* except) {
  for (const Member& member : channel.Members()) {
    // Members are told apart by client pointer, so only the excluded client is skipped.
    if (member.id != except) Send(member, code, subject, data);
  }
}

void ChatRooms::Remove(std::map<std::string, Room>::iterator room, const ClientChannel& client) {
  ChatChannel& rules = room->second.channel;
  const Member* member = rules.Find(client);
  if (!member) return;
  // Copied before removal, since the member record goes with it.
  const std::string name = member->name;
  // ChatChannel::Remove reports whether ops passed to someone else.
  const bool opsPassed = rules.Remove(client);
  if (auto memberships = m_memberships.find(&client); memberships != m_memberships.end()) {
    memberships->second.erase(room->first);
    if (memberships->second.empty()) m_memberships.erase(memberships);
  }
  // An emptied room is erased with its bans and invitations, and no one is left to tell.
  if (rules.Empty()) {
    m_rooms.erase(room);
    return;
  }
  SendToAll(rules, kChatRemoveUserCommand, name, "");
  // The new ops holder is announced only after the removal line.
  if (opsPassed) SendToAll(rules, kChatSetOpsCommand, rules.OpsHolder()->name, "");
}

std::map<std::string, ChatRooms::Room>::iterator ChatRooms::FindRoom(std::string_view channel) {
  // Folding the name makes "Lobby" and "lobby" find the same room.
  return m_rooms.find(FoldKey(channel));
}

}  // namespace orvane::server
