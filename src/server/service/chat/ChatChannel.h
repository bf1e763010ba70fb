#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/chat/MemberListText.h"
#include "server/service/clients/ClientChannel.h"

namespace orvane::server {

/// One chat channel as the server keeps it: the members in the order they joined, each with
/// the number the channel gave him, who holds ops, who is banned and who is invited. It knows
/// the rules of the channel and sends nothing; ChatService tells the members what changed.
class ChatChannel {
 public:
  struct Member {
    const ClientChannel* id;
    std::weak_ptr<ClientChannel> client;
    std::string name;  ///< the user name as stored, never what the client claims
    /// The channel's name as this member spelled it when he joined: messages to him use it, so
    /// his own window recognises them whatever letter case the first member chose.
    std::string spelling;
    std::uint64_t index;
  };

  explicit ChatChannel(bool open) : m_open(open) {}

  /// Members in the order they joined.
  const std::vector<Member>& Members() const { return m_members; }
  bool Empty() const { return m_members.empty(); }
  const Member* Find(const ClientChannel& client) const;
  /// The member the client's list names: the one with this index when it is his, otherwise the
  /// first one of that name (letter case ignored); nullptr when none is.
  const Member* FindListed(std::string_view name, std::string_view index) const;
  const Member* OpsHolder() const;
  bool HoldsOps(const ClientChannel& client) const { return m_opsHolder == &client; }

  /// Adds the client under the next number; the first member of an empty channel holds ops.
  const Member& Add(const std::shared_ptr<ClientChannel>& client, std::string name,
                    std::string spelling);
  /// Removes the member; when he held ops they pass to the member who joined first. Returns
  /// whether ops passed on.
  bool Remove(const ClientChannel& client);
  void GiveOps(const ClientChannel& client) { m_opsHolder = &client; }
  /// The member list string's content: the ops holder, then every member with his number.
  MemberList List() const;

  /// Open channels take anyone who names them; the others only invited members and staff.
  bool Open() const { return m_open; }
  void SetOpen(bool open) { m_open = open; }

  bool IsBanned(std::string_view userName) const;
  void Ban(std::string_view userName);
  bool Unban(std::string_view userName);
  std::size_t BanCount() const { return m_banned.size(); }

  void Invite(std::string_view invitee, std::string_view inviter);
  bool IsInvited(std::string_view invitee) const;
  /// Forgets the invitation; false when the inviter had not invited him.
  bool TakeInvitation(std::string_view invitee, std::string_view inviter);
  /// Forgets every invitation of the invitee, who has joined.
  void ForgetInvitations(std::string_view invitee);
  std::size_t InvitationCount() const { return m_invitations.size(); }

  /// What a snapshot of the channel holds besides its members: the next member's number, the
  /// banned names and the invitations (invitee, inviter), all folded.
  std::uint64_t NextIndex() const { return m_nextIndex; }
  const std::set<std::string>& Bans() const { return m_banned; }
  const std::set<std::pair<std::string, std::string>>& Invitations() const { return m_invitations; }
  /// Adds a member under the number a snapshot gives him, as another process holds him; the
  /// next number is set once they are all in.
  void Restore(const std::shared_ptr<ClientChannel>& client, std::string name, std::string spelling,
               std::uint64_t index);
  void RestoreNextIndex(std::uint64_t next) { m_nextIndex = next; }

 private:
  std::vector<Member> m_members;
  const ClientChannel* m_opsHolder = nullptr;
  std::uint64_t m_nextIndex = 1;
  bool m_open;
  // Names are kept folded, so letter case does not count.
  std::set<std::string> m_banned;
  std::set<std::pair<std::string, std::string>> m_invitations;  // invitee, inviter
};

}  // namespace orvane::server
