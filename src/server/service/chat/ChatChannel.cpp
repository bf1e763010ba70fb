/*
 * Holds one chat channel's state: members in a vector in join order, found by the address of their
 * client channel, plus a pointer to the ops holder and folded sets of bans and invitations. Add
 * numbers members from m_nextIndex. Restore takes numbers from a snapshot, and RestoreNextIndex
 * must follow it. Remove passes ops to the earliest remaining member.
 */
#include "server/service/chat/ChatChannel.h"

#include <algorithm>

#include "core/util/KeyedCollection.h"

namespace orvane::server {

// A linear search by client address, not by name.
const ChatChannel::Member* ChatChannel::Find(const ClientChannel& client) const {
  auto found = std::find_if(m_members.begin(), m_members.end(),
                            [&client](const Member& member) { return member.id == &client; });
  return found == m_members.end() ? nullptr : &*found;
}

// An exact index match wins; otherwise the first member of that name. For example, with ann#2 and
// Ann#5, ("ANN","5") gives #5 and ("ann","9") gives #2.
const ChatChannel::Member* ChatChannel::FindListed(std::string_view name,
                                                   std::string_view index) const {
  const std::string folded = FoldKey(name);
  const Member* byName = nullptr;
  for (const Member& member : m_members) {
    if (FoldKey(member.name) != folded) continue;
    if (std::to_string(member.index) == index) return &member;
    if (!byName) byName = &member;
  }
  return byName;
}

const ChatChannel::Member* ChatChannel::OpsHolder() const {
  return m_opsHolder ? Find(*m_opsHolder) : nullptr;
}

const ChatChannel::Member& ChatChannel::Add(const std::shared_ptr<ClientChannel>& client,
                                            std::string name, std::string spelling) {
  if (m_members.empty()) m_opsHolder = client.get();
  m_members.push_back(
      Member{client.get(), client, std::move(name), std::move(spelling), m_nextIndex++});
  return m_members.back();
}

void ChatChannel::Restore(const std::shared_ptr<ClientChannel>& client, std::string name,
                          std::string spelling, std::uint64_t index) {
  // The next index is not advanced here; RestoreNextIndex sets it after all members are in.
  if (m_members.empty()) m_opsHolder = client.get();
  m_members.push_back(Member{client.get(), client, std::move(name), std::move(spelling), index});
}

bool ChatChannel::Remove(const ClientChannel& client) {
  std::erase_if(m_members, [&client](const Member& member) { return member.id == &client; });
  // Removing someone without ops changes nothing and returns false; an emptied channel has no
  // holder and also returns false.
  if (m_opsHolder != &client) return false;
  m_opsHolder = m_members.empty() ? nullptr : m_members.front().id;
  return m_opsHolder != nullptr;
}

MemberList ChatChannel::List() const {
  MemberList list;
  // The holder is named only while his client is still a member.
  if (const Member* ops = OpsHolder()) list.opsHolder = ops->name;
  for (const Member& member : m_members) {
    list.members.push_back({member.name, std::to_string(member.index)});
  }
  return list;
}

bool ChatChannel::IsBanned(std::string_view userName) const {
  return m_banned.contains(FoldKey(userName));
}

void ChatChannel::Ban(std::string_view userName) {
  m_banned.insert(FoldKey(userName));
}

bool ChatChannel::Unban(std::string_view userName) {
  return m_banned.erase(FoldKey(userName)) > 0;
}

void ChatChannel::Invite(std::string_view invitee, std::string_view inviter) {
  m_invitations.emplace(FoldKey(invitee), FoldKey(inviter));
}

bool ChatChannel::IsInvited(std::string_view invitee) const {
  const std::string folded = FoldKey(invitee);
  return std::any_of(m_invitations.begin(), m_invitations.end(),
                     [&folded](const auto& invitation) { return invitation.first == folded; });
}

bool ChatChannel::TakeInvitation(std::string_view invitee, std::string_view inviter) {
  // Only the exact invitee and inviter pair is taken; other inviters' invitations stay.
  return m_invitations.erase({FoldKey(invitee), FoldKey(inviter)}) > 0;
}

void ChatChannel::ForgetInvitations(std::string_view invitee) {
  const std::string folded = FoldKey(invitee);
  std::erase_if(m_invitations,
                [&folded](const auto& invitation) { return invitation.first == folded; });
}

}  // namespace orvane::server
