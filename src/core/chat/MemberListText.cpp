/*
 * Reads and writes a channel's member list string: the ops holder first, then "name|index"
 * entries, which are kept in the order of their first appearance.
 */
#include "core/chat/MemberListText.h"

#include <algorithm>

#include "core/util/TextUtil.h"

namespace orvane {

MemberList ReadMemberList(std::string_view text) {
  const std::vector<std::string> entries = Split(text, ",");
  MemberList list;
  list.opsHolder = entries.front();
  // Entry 0 is always the ops holder, so members start at 1.
  for (std::size_t position = 1; position < entries.size(); ++position) {
    if (entries[position].empty()) continue;
    std::vector<std::string> parts = Split(entries[position], "|");
    ChatMember member{std::move(parts[0]), parts.size() > 1 ? std::move(parts[1]) : ""};
    auto listed =
        std::find_if(list.members.begin(), list.members.end(),
                     [&member](const ChatMember& other) { return other.name == member.name; });
    // A repeated name replaces the index of the earlier entry and keeps that entry's place:
    // "op,a|1,b|2,a|3" gives a with index 3, then b.
    if (listed != list.members.end()) {
      listed->index = std::move(member.index);
    } else {
      list.members.push_back(std::move(member));
    }
  }
  return list;
}

std::string WriteMemberList(const MemberList& list) {
  std::string text = list.opsHolder;
  for (const ChatMember& member : list.members) text += "," + member.name + "|" + member.index;
  return text;
}

}  // namespace orvane
