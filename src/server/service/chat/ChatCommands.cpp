/*
 * Parses a slash command typed into a chat window and carries it out on the shared ChatRooms. Run
 * checks that the sender is a member of the addressed channel and that the line fits the length
 * limit. It then trims spaces, lower-cases the first word, packs word, argument, selected row and
 * channel into a Typed, and dispatches on the word. The ops commands first pass HoldsOps, and Kick
 * and Ops then find their target through Named. Every answer goes back as a system line through
 * the sender's member entry in that channel.
 */
#include "server/service/chat/ChatCommands.h"

#include <algorithm>
#include <cctype>

#include "core/session/ChatAddress.h"
#include "core/util/KeyedCollection.h"

namespace orvane::server {
namespace {

// /list names at most this many channels, so its line stays readable.
constexpr std::size_t kListedChannels = 50;

// Strips only spaces, not tabs, at both ends, and empty or all-space text gives an empty view. For
// "  /who " first is 2 and the last non-space is at 5, so the length is 5 - 2 + 1 = 4, giving
// "/who".
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

/// One command as typed: its word in lower case, the rest of the line, and where it came from.
struct ChatCommands::Typed {
  std::string word;
  std::string argument;
  std::string selected;  ///< the member selected in the sender's list, when one is
  std::string channel;
  const ClientChannel& sender;
  // Refers into the channel's member list, and is built and used only within a single Run call.
  const ChatRooms::Member& member;

  void Answer(std::string_view line) const { ChatRooms::Tell(member, line); }
};

void ChatCommands::Run(Request& request) {
  const ChatAddress address = SplitChatAddress(request.Message().RequestParam);
  const ChatRooms::Member* member = m_rooms.MemberOf(address.channel, *request.Sender());
  // A sender who is not in the addressed channel gets no answer at all, since there is no member
  // entry to answer through.
  if (!member) return;
  const std::string& line = request.Message().RequestData;
  // The limit applies to the line as received, before trimming, so surrounding spaces count.
  if (line.size() > m_limits.maxLineLength) {
    ChatRooms::Tell(*member, "A command may have at most " +
                                 std::to_string(m_limits.maxLineLength) + " characters.");
    return;
  }
  const std::string_view text = Trimmed(line);
  // With no space, npos makes substr take the whole text as the word and leaves the argument
  // empty. "/Kick  bob " trims to "/Kick  bob", the space is at 5, the word becomes "/kick", and "
  // bob" trims to "bob".
  const std::size_t space = text.find(' ');
  std::string word(text.substr(0, space));
  // The lambda takes unsigned char so that bytes above 127 never reach tolower as negative values.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char character) {
    return static_cast<char>(std::tolower(character));
  });
  const std::string argument(space == std::string_view::npos ? "" : Trimmed(text.substr(space)));
  // The selected row comes from the address's newFor part.
  const Typed typed{word, argument, address.newFor, address.channel, *request.Sender(), *member};

  // These words get no reply, not even the unknown-command line.
  if (word == "/join" || word == "/invite2" || word == "/kick2") return;
  if (word == "/help") {
    typed.Answer(
        "Commands: /who, /list, /join <channel>, /invite <user>, and for the holder "
        "of ops /kick <user>, /ban <user>, /unban <user>, /ops <user>.");
  } else if (word == "/who") {
    Who(typed);
  } else if (word == "/list") {
    List(typed);
  } else if (word == "/invite") {
    Invite(typed);
  } else if (word == "/kick") {
    Kick(typed);
  } else if (word == "/ban") {
    Ban(typed);
  } else if (word == "/unban") {
    Unban(typed);
  } else if (word == "/ops") {
    Ops(typed);
  } else {
    typed.Answer("Unknown command " + word + ". Type /help for the commands.");
  }
}

void ChatCommands::Who(const Typed& typed) {
  // Run found the sender as a member of this channel, so the channel exists here.
  const ChatChannel& channel = *m_rooms.Find(typed.channel);
  std::string line = "In " + typed.member.spelling + ":";
  const char* separator = " ";
  for (const ChatRooms::Member& member : channel.Members()) {
    // Lists every member, with " (ops)" after the holder, e.g. "In Lobby: ann, bob (ops), cy".
    line += separator + member.name + (channel.HoldsOps(*member.id) ? " (ops)" : "");
    separator = ", ";
  }
  typed.Answer(line);
}

void ChatCommands::List(const Typed& typed) {
  // Channels closed to those not invited are nobody else's business.
  std::string line = "Channels:";
  // Only open channels count. Once 50 are named, further open ones are only counted: 53 open
  // channels give 50 names and then ", and 3 more".
  std::size_t listed = 0, unlisted = 0;
  for (const auto& [name, channel] : m_rooms.Channels()) {
    if (!channel->Open()) continue;
    if (listed == kListedChannels) {
      ++unlisted;
      continue;
    }
    // listed++ is 0 only for the first name, which so gets a space instead of a comma. Names come
    // in the sorted order of Channels(), each with its member count.
    line += (listed++ ? ", " : " ") + name + " (" + std::to_string(channel->Members().size()) + ")";
  }
  if (unlisted > 0) line += ", and " + std::to_string(unlisted) + " more";
  typed.Answer(line);
}

void ChatCommands::Invite(const Typed& typed) {
  if (typed.argument.empty()) {
    typed.Answer("Usage: /invite <username>");
    return;
  }
  // An empty result means the invitation went out, and any other text is the reason it did not.
  // Either way the sender gets exactly one line.
  const std::string refusal = m_rooms.Invite(typed.sender, typed.channel, typed.argument);
  typed.Answer(refusal.empty() ? "User " + typed.argument + " has been invited." : refusal);
}

bool ChatCommands::HoldsOps(const Typed& typed) {
  if (m_rooms.Find(typed.channel)->HoldsOps(typed.sender)) return true;
  typed.Answer("You do not have ops permission to do that!");
  return false;
}

const ChatRooms::Member* ChatCommands::Named(const Typed& typed) {
  // A typed argument wins over the row selected in the sender's list.
  const std::string& name = typed.argument.empty() ? typed.selected : typed.argument;
  const ChatRooms::Member* member = m_rooms.Find(typed.channel)->FindListed(name, "");
  if (!member) typed.Answer("User " + name + " is not in this channel!");
  return member;
}

void ChatCommands::Kick(const Typed& typed) {
  if (!HoldsOps(typed)) return;
  if (const ChatRooms::Member* member = Named(typed)) m_rooms.Kick(typed.channel, *member->id);
}

void ChatCommands::Ban(const Typed& typed) {
  if (!HoldsOps(typed)) return;
  const std::string& name = typed.argument.empty() ? typed.selected : typed.argument;
  if (name.empty()) {
    typed.Answer("Usage: /ban <username>");
    return;
  }
  // Names are compared folded, so a member named "Bob" cannot ban "bob".
  if (FoldKey(name) == FoldKey(typed.member.name)) {
    typed.Answer("You cannot ban yourself.");
    return;
  }
  // A copy: putting members out moves the others along in the channel's list.
  const ChatRooms::Member me = typed.member;
  // False here means the ban list is at its limit, since the channel exists while the sender is in
  // it.
  if (m_rooms.Ban(typed.channel, name)) {
    ChatRooms::Tell(me, "User " + name + " is banned from this channel.");
  } else {
    ChatRooms::Tell(me, "The ban list of this channel is full.");
  }
}

void ChatCommands::Unban(const Typed& typed) {
  if (!HoldsOps(typed)) return;
  // Only the typed argument is used here, never the selected row.
  if (m_rooms.Unban(typed.channel, typed.argument)) {
    typed.Answer("User " + typed.argument + " may enter this channel again.");
  } else {
    typed.Answer("User " + typed.argument + " is not banned from this channel.");
  }
}

void ChatCommands::Ops(const Typed& typed) {
  if (!HoldsOps(typed)) return;
  if (const ChatRooms::Member* member = Named(typed)) m_rooms.GiveOps(typed.channel, *member->id);
}

}  // namespace orvane::server
