/*
 * Keeps one chat window's member rows in a vector, in listing order, and searches it linearly.
 * AddUser and RemoveUser take their announcement flag from UserInChat before changing the list, so
 * the flag describes the state before the call. SetUserList replaces the rows and the ops holder
 * all at once.
 */
#include "core/chat/ChatMembers.h"

#include <algorithm>
#include <optional>

#include "core/util/TextValues.h"

namespace orvane {

const ChatMember* ChatMembers::Find(std::string_view uName) const {
  auto found = std::find_if(m_members.begin(), m_members.end(),
                            [uName](const ChatMember& member) { return member.name == uName; });
  return found == m_members.end() ? nullptr : &*found;
}

bool ChatMembers::AddUser(const std::string& uName, const std::string& index) {
  // This is worked out before any change. A name that matches only by index number counts as in
  // chat, so adding "3" when a member's index is 3 is not announced, yet "3" is still listed as a
  // new row.
  const bool announced = !UserInChat(uName);
  auto listed = std::find_if(m_members.begin(), m_members.end(),
                             [&uName](const ChatMember& member) { return member.name == uName; });
  if (listed != m_members.end()) {
    listed->index = index;
  } else {
    m_members.push_back(ChatMember{uName, index});
  }
  return announced;
}

bool ChatMembers::RemoveUser(const std::string& uName) {
  const bool announced = UserInChat(uName);
  // Erases every row of exactly that name. A name that matched only by index number removes
  // nothing, yet true is returned.
  std::erase_if(m_members, [&uName](const ChatMember& member) { return member.name == uName; });
  return announced;
}

void ChatMembers::SetUserList(const MemberList& list) {
  m_members = list.members;
  m_userWithOps = list.opsHolder;
}

bool ChatMembers::UserInChat(std::string_view uName) const {
  if (Find(uName) != nullptr) return true;
  const std::optional<double> number = ReadNumber(uName);
  if (!number) return false;
  // The whole part of each index is compared with the number as read. With an index of "4.7", the
  // name "4" matches but the name "4.7" does not.
  return std::any_of(m_members.begin(), m_members.end(), [&number](const ChatMember& member) {
    const std::optional<double> index = ReadNumber(member.index);
    return index && IntegerPart(*index) == *number;
  });
}

std::string ChatMembers::UserIndex(std::string_view uName) const {
  const ChatMember* listed = Find(uName);
  return listed != nullptr ? listed->index : std::string();
}

}  // namespace orvane
