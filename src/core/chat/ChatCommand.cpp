/*
 * Turns a typed chat line into an ordered list of steps for the window, without touching a window
 * or the network. The line is folded once, and each of the three command words is looked for
 * anywhere in it. Every word found adds its own steps, so one line can yield several. A failed
 * invite or kick returns the plan at once; otherwise any line starting with '/' also adds the
 * whole line as a command to the server.
 */
#include "core/chat/ChatCommand.h"

#include "core/chat/ChannelName.h"
#include "core/chat/ChatTexts.h"
#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"
#include "core/util/KeyedCollection.h"

namespace orvane {
namespace {

/// The line from the character at position (counted from 1) on; empty past its end.
std::string ArgumentFrom(std::string_view line, std::size_t position) {
  // position - 1 is unsigned, so a position past the end gives an empty argument. With
  // kJoinArgumentAt 7, "/join x" yields "x" and "/join" yields an empty argument.
  return position - 1 < line.size() ? std::string(line.substr(position - 1)) : std::string();
}

/// The address with every part written, the empty third one too, as these commands have it.
std::string Address(std::string_view channel, std::string_view user, std::string_view newFor) {
  // Both dots are always written, so the address keeps three parts even when the last one is
  // empty.
  return std::string(channel) + "." + AddressedName(user) + "." + AddressedName(newFor);
}

void PlanJoin(std::string_view line, ChatCommandPlan& plan) {
  const std::string name = ArgumentFrom(line, kJoinArgumentAt);
  // A failed check adds only a system line. A line starting with '/' still reaches the server
  // later in PlanChatCommand.
  if (name.empty()) {
    plan.steps.emplace_back(ChatSystemLine{"Usage: /join <channel>"});
  } else if (!IsChannelName(name)) {
    plan.steps.emplace_back(ChatSystemLine{ChannelNameRule()});
  } else {
    plan.steps.emplace_back(ChatJoin{name});
  }
}

/// Returns false when the check ends here.
bool PlanInvite(std::string_view line, const ChatCommandContext& context, ChatCommandPlan& plan) {
  const std::string name = ArgumentFrom(line, kInviteArgumentAt);
  if (name.empty()) {
    plan.steps.emplace_back(ChatSystemLine{"Need user to invite!"});
    plan.steps.emplace_back(ChatSystemLine{"Usage: /invite <username>"});
    return false;
  }
  // UserInChat also accepts a number that matches a member's index, so "/invite2 3" is refused
  // when a listed member's index is 3.
  if (context.members.UserInChat(name)) {
    plan.steps.emplace_back(ChatSystemLine{"User " + name + " is already in this channel!"});
    return false;
  }
  // For a user who is not listed, UserIndex is empty, so the address's third part is built from an
  // empty name.
  plan.steps.emplace_back(ChatSend{
      kChatInviteUserCommand, Address(context.channel, name, context.members.UserIndex(name)), ""});
  return true;
}

/// Returns false when the check ends here.
bool PlanKick(std::string_view line, const ChatCommandContext& context, ChatCommandPlan& plan) {
  // Without ops the kick is refused but true is returned, so checking goes on and a line starting
  // with '/' still adds its server command.
  if (context.members.UserWithOps() != context.meUser) {
    plan.steps.emplace_back(ChatSystemLine{"You do not have ops permission to do that!"});
    return true;
  }
  std::string name = ArgumentFrom(line, kKickArgumentAt);
  // When no name is typed after the word, the member selected in the list is kicked instead.
  if (name.empty()) name = std::string(context.selected);
  if (name.empty()) {
    plan.steps.emplace_back(
        ChatSystemLine{"Select the member to kick, or name him: /kick2 <username>"});
    return false;
  }
  if (!context.members.UserInChat(name)) {
    plan.steps.emplace_back(ChatSystemLine{"User " + name + " is not in this channel!"});
    return false;
  }
  plan.steps.emplace_back(ChatSend{
      kChatKickUserCommand, Address(context.channel, name, context.members.UserIndex(name)), ""});
  // The member is unlisted right after the kick is queued, within the same plan.
  plan.steps.emplace_back(ChatUnlist{name});
  return true;
}

}  // namespace

ChatCommandPlan PlanChatCommand(std::string_view line, const ChatCommandContext& context) {
  ChatCommandPlan plan;
  // The folded copy is used only to find the words. Arguments are cut from the line as typed, so a
  // name keeps its letter case.
  const std::string lower = FoldKey(line);
  if (lower.find(kJoinWord) != std::string::npos) {
    plan.taken = true;
    PlanJoin(line, plan);
  }
  if (lower.find(kInviteWord) != std::string::npos) {
    plan.taken = true;
    if (!PlanInvite(line, context, plan)) return plan;
  }
  if (lower.find(kKickWord) != std::string::npos) {
    plan.taken = true;
    if (!PlanKick(line, context, plan)) return plan;
  }
  // This runs after the client commands, so "/join x" both plans the join and sends the whole line
  // with kChatCommandCommand.
  if (line.starts_with('/')) {
    plan.taken = true;
    plan.steps.emplace_back(ChatSend{kChatCommandCommand,
                                     Address(context.channel, context.meUser, context.selected),
                                     std::string(line)});
  }
  return plan;
}

}  // namespace orvane
