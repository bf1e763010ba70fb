/*
 * Handles the chat requests by checking each one against the sender's session and channel
 * memberships and then handing the work to ChatRooms. Register binds each command code to a member
 * function behind the signed-in check, and the "/" commands go to ChatCommands, which was built
 * over the same rooms. The constructor also hooks client departures so a departing client leaves
 * every channel. Refusals go back either as an error reply or as a line told to the sender in the
 * channel.
 */
#include "server/service/ChatService.h"

#include <spdlog/spdlog.h>

#include "core/chat/ChannelName.h"
#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"
#include "core/util/TextValues.h"
#include "server/LogText.h"

namespace orvane::server {

ChatService::ChatService(ServerContext& context, ClusterClients& clients)
    : m_context(context),
      m_clients(clients),
      m_rooms(context.config.chat, clients),
      m_commands(context.config.chat, m_rooms) {
  clients.OnDeparture([this](const ClientChannel& client) { m_rooms.LeaveAll(client); });
}

void ChatService::Register(ClusterRoutes& routes) {
  // Wraps a member-function pointer in a route, so every chat command needs a signed-in sender
  // before its handler runs.
  const auto add = [this, &routes](const char* code, void (ChatService::*handler)(Request&)) {
    routes.Add(code, Access::SignedIn,
               [this, handler](Request& request) { (this->*handler)(request); });
  };
  add(kChatGetUserListCommand, &ChatService::GetUserList);
  add(kChatDataCommand, &ChatService::Data);
  // A notice for a channel whose window is closed; relayed alike, to members only.
  add(kChatDataSilentCommand, &ChatService::Data);
  add(kChatRemoveUserCommand, &ChatService::RemoveUser);
  add(kChatInviteUserCommand, &ChatService::InviteUser);
  add(kChatDeclineInviteCommand, &ChatService::DeclineInvite);
  add(kChatKickUserCommand, &ChatService::KickUser);
  add(kChatForceInviteCommand, &ChatService::ForceInvite);
  add(kChatSetSettingsCommand, &ChatService::SetSettings);
  routes.Add(kChatCommandCommand, Access::SignedIn,
             [this](Request& request) { m_commands.Run(request); });
}

void ChatService::GetUserList(Request& request) {
  const std::string& channel = request.Message().RequestParam;
  // Chat addresses split at ".", so a name with one cannot be addressed.
  if (request.Session().userName.find('.') != std::string::npos) {
    request.Reply(kOtherErrorCommand, "", "Chat is not open to user names that hold a '.'.");
    return;
  }
  if (!IsChannelName(channel)) {
    request.Reply(kOtherErrorCommand, "",
                  "A channel name may have up to " + std::to_string(kMaxChannelNameLength) +
                      " characters and no '.', ',' or '|'.");
    return;
  }
  // Entering by name is the way in that a channel's open setting governs, unlike being brought in
  // by staff.
  m_rooms.Enter(request.Sender(), channel, ChatRooms::Entry::ByName);
}

void ChatService::Data(Request& request) {
  const CommandMessage& message = request.Message();
  // An empty line is dropped without any reply.
  if (message.RequestData.empty()) return;
  // Only the channel part of the address counts; the line goes out under the sender's own
  // identity.
  m_rooms.Relay(*request.Sender(), SplitChatAddress(message.RequestParam).channel,
                message.RequestData);
}

void ChatService::RemoveUser(Request& request) {
  // A client takes only himself out, whoever the address names.
  m_rooms.Leave(*request.Sender(), SplitChatAddress(request.Message().RequestParam).channel);
}

void ChatService::InviteUser(Request& request) {
  const ChatAddress address = SplitChatAddress(request.Message().RequestParam);
  const ChatRooms::Member* member = m_rooms.MemberOf(address.channel, *request.Sender());
  // A sender who is not in the channel, or an address with no user part, gets no answer at all.
  if (!member || address.user.empty()) return;
  const std::string refusal = m_rooms.Invite(*request.Sender(), address.channel, address.user);
  // The outcome, success or refusal, is told only to the inviter, in the channel.
  ChatRooms::Tell(*member,
                  refusal.empty() ? "User " + address.user + " has been invited." : refusal);
}

void ChatService::DeclineInvite(Request& request) {
  m_rooms.Decline(*request.Sender(), SplitChatAddress(request.Message().RequestParam).channel,
                  request.Message().RequestData);
}

void ChatService::KickUser(Request& request) {
  const ChatAddress address = SplitChatAddress(request.Message().RequestParam);
  ChatChannel* rules = m_rooms.Find(address.channel);
  const ChatRooms::Member* member = rules ? rules->Find(*request.Sender()) : nullptr;
  if (!member) return;
  // Being a member is not enough; the kicker must also hold ops in that channel.
  if (!rules->HoldsOps(*request.Sender())) {
    ChatRooms::Tell(*member, "You do not have ops permission to do that!");
    return;
  }
  // The third part is the index the kicker's list shows, which tells apart two members of
  // one name.
  const ChatRooms::Member* kicked = rules->FindListed(address.user, address.newFor);
  if (!kicked) {
    ChatRooms::Tell(*member, "User " + address.user + " is not in this channel!");
    return;
  }
  spdlog::info("{}: {} kicks {} from channel '{}'", request.PeerText(), member->name, kicked->name,
               LogText(address.channel));
  // The kick goes by the listed member's id, so a second member of the same name stays.
  m_rooms.Kick(address.channel, *kicked->id);
}

const ChatRooms::Member* ChatService::StaffMember(Request& request) {
  // Staff requests refuse in two steps: a non-staff sender gets an error reply, a staff sender
  // outside the channel is told to enter it first.
  if (!request.Session().IsStaff()) {
    request.Reply(kOtherErrorCommand, "", "Only help-desk staff may do that.");
    return nullptr;
  }
  const ChatRooms::Member* member =
      m_rooms.MemberOf(request.Message().RequestParam, *request.Sender());
  if (!member) request.Reply(kOtherErrorCommand, "", "Enter the channel first.");
  return member;
}

void ChatService::ForceInvite(Request& request) {
  const ChatRooms::Member* member = StaffMember(request);
  if (!member) return;
  const std::string& channel = request.Message().RequestParam;
  const std::string& userName = request.Message().RequestData;
  const ClusterClients::Clients clients = m_clients.SignedInAs(userName);
  // Every connection signed in under the name is brought in; with none, only the staff member
  // hears of it.
  if (clients.empty()) {
    ChatRooms::Tell(*member, "User " + userName + " is not signed in.");
    return;
  }
  spdlog::info("{}: {} brings {} into channel '{}'", request.PeerText(), member->name,
               LogText(userName), LogText(channel));
  const ChatRooms::Member staff = *member;  // entering may tell the members, staff included
  for (const auto& client : clients) {
    const std::string refusal = m_rooms.Enter(client, channel, ChatRooms::Entry::BroughtIn);
    // Each refused connection is reported separately, so a user signed in twice may produce two
    // refusals.
    if (!refusal.empty()) ChatRooms::Tell(staff, refusal);
  }
}

void ChatService::SetSettings(Request& request) {
  const ChatRooms::Member* member = StaffMember(request);
  if (!member) return;
  // The one setting is whether anyone who names the channel may enter ("1") or only those
  // invited or brought in ("0").
  const std::optional<bool> open = ReadTruth(request.Message().RequestData);
  // ReadTruth yields nothing for text it does not read as true or false, so any other value is
  // refused and the channel keeps its setting.
  if (!open) {
    ChatRooms::Tell(*member, "Unknown channel setting: " + request.Message().RequestData);
    return;
  }
  m_rooms.Find(request.Message().RequestParam)->SetOpen(*open);
}

}  // namespace orvane::server
