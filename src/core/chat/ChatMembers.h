#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/MemberListText.h"

namespace orvane {

/// The member list of one chat window: each member once, keyed by his name, with the number the
/// server gave him, and the name of the member who holds ops. Names compare exactly, as the
/// server spells them. The window shows these rows and adds the transcript lines the answers
/// call for.
class ChatMembers {
 public:
  /// Lists a member, or only updates his index when he is listed. Returns whether his arrival
  /// is announced: he was not in the chat before (`UserInChat` was false).
  bool AddUser(const std::string& uName, const std::string& index);
  /// Unlists a member. Returns whether his departure is announced (`UserInChat` was true).
  bool RemoveUser(const std::string& uName);
  /// Replaces every row and the ops holder with the server's list, announcing no one.
  void SetUserList(const MemberList& list);

  /// True when a listed member has this name, or when the name is a number and the whole part
  /// of a listed member's index equals it. An index that is not a number matches no number.
  bool UserInChat(std::string_view uName) const;
  /// The index of the member listed under this name; empty when there is none.
  std::string UserIndex(std::string_view uName) const;
  std::size_t UsersInChannel() const { return m_members.size(); }
  const std::vector<ChatMember>& Members() const { return m_members; }

  const std::string& UserWithOps() const { return m_userWithOps; }
  void SetUserWithOps(std::string name) { m_userWithOps = std::move(name); }

 private:
  const ChatMember* Find(std::string_view uName) const;

  std::vector<ChatMember> m_members;  // in the order they were listed
  std::string m_userWithOps;
};

}  // namespace orvane
