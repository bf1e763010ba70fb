#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/chat/ChatMembers.h"

namespace orvane {

// A line typed into a chat window may be a command: "/join", "/invite2" and "/kick2" are
// carried out by the client, and every line that begins with "/" also goes to the server as
// "Chat->Command". Planning a line says what the window does, in order, without a window.

/// A transcript line without a sender.
struct ChatSystemLine {
  std::string text;
  bool operator==(const ChatSystemLine&) const = default;
};
/// Enter the channel (or bring its window forward when it is open) as the window's own user.
struct ChatJoin {
  std::string channel;
  bool operator==(const ChatJoin&) const = default;
};
/// A command message to the server.
struct ChatSend {
  std::string code;
  std::string parameter;
  std::string data;
  bool operator==(const ChatSend&) const = default;
};
/// Unlist the member at once, announcing his departure (`RemoveUser` of the window).
struct ChatUnlist {
  std::string name;
  bool operator==(const ChatUnlist&) const = default;
};

using ChatCommandStep = std::variant<ChatSystemLine, ChatJoin, ChatSend, ChatUnlist>;

/// What a typed line comes to. A line taken as a command is never sent as chat, and the window
/// empties its entry.
struct ChatCommandPlan {
  bool taken = false;
  std::vector<ChatCommandStep> steps;
};

/// What the chat window knows when a line is typed.
struct ChatCommandContext {
  std::string_view channel;
  std::string_view meUser;
  const ChatMembers& members;
  /// The member selected in the list; empty when no row is selected.
  std::string_view selected;
};

/// The command words, matched anywhere in the line once it is in lower case, and the character
/// (counted from 1) at which each one's argument starts, cut from the line as typed: right after
/// the word and one space when the word begins the line.
inline constexpr std::string_view kJoinWord = "/join";
inline constexpr std::size_t kJoinArgumentAt = 7;
inline constexpr std::string_view kInviteWord = "/invite2";
inline constexpr std::size_t kInviteArgumentAt = 10;
inline constexpr std::string_view kKickWord = "/kick2";
inline constexpr std::size_t kKickArgumentAt = 8;

/// The steps `IsChatCommand` takes for the line: join, invite, kick and the server command,
/// each checked on its own and in this order; an invitation or a kick that cannot be made ends
/// the check with a system line that says why. A step that needs a name where none is given or
/// selected only says so.
ChatCommandPlan PlanChatCommand(std::string_view line, const ChatCommandContext& context);

}  // namespace orvane
