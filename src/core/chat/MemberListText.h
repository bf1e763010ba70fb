#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// One member of a chat channel: his name and the number the server gave him when he joined.
struct ChatMember {
  std::string name;
  std::string index;

  bool operator==(const ChatMember&) const = default;
};

/// The member list string of a channel: who holds ops, then the members.
struct MemberList {
  std::string opsHolder;  ///< empty when no one holds ops
  std::vector<ChatMember> members;

  bool operator==(const MemberList&) const = default;
};

/// Reads a member list string: entries joined by ","; the first is the ops holder's name, each
/// further one a name, "|" and an index. Empty entries are skipped, an entry without "|" has an
/// empty index, parts after a second "|" are ignored, and a name listed twice keeps its last
/// index, as the member list's rows are keyed by name.
MemberList ReadMemberList(std::string_view text);

/// Writes the member list string ReadMemberList reads: the ops holder, then each member as
/// name, "|" and index, joined by ",".
std::string WriteMemberList(const MemberList& list);

}  // namespace orvane
