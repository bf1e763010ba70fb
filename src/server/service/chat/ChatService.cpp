#include "server/service/chat/ChatService.h"

#include "core/chat/ChannelName.h"
#include "core/chat/ChatLine.h"
#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"
#include "core/util/TextValues.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {

namespace {

constexpr const char* kSnapshotTopic = "chat snapshot";

}  // namespace

ChatService::ChatService(ServerContext& context, Cluster& cluster,
                         std::chrono::milliseconds snapshotWait)
    : m_context(context),
      m_cluster(cluster),
      m_clients(cluster.clients),
      m_rooms(context.config.chat, cluster.clients),
      m_commands(context.config.chat, m_rooms),
      m_snapshotWait(snapshotWait),
      m_waitForSnapshot(context.io) {
  m_clients.OnDeparture([this](const ClientChannel& client) { m_rooms.LeaveAll(client); });
  m_clients.OnStartHeard([this] { CatchUp(); });
  m_clients.OnProcessStarted([this](const std::string& processId) {
    const std::string& own = m_cluster.topics.Relay().ProcessId();
    // One still catching up holds the channels as they stood before the requests it holds.
    if (processId == own || m_catchingUp) return;
    RelayTopics::Fields fields{processId, own};
    const RelayTopics::Fields snapshot = m_rooms.Snapshot().Write();
    fields.insert(fields.end(), snapshot.begin(), snapshot.end());
    m_cluster.topics.Publish(kSnapshotTopic, fields);
  });
  m_cluster.topics.Subscribe(kSnapshotTopic,
                             [this](const RelayTopics::Fields& fields) { HeardSnapshot(fields); });
  m_clients.OnRoster([this] { TryRestore(); });
}

void ChatService::CatchUp() {
  m_catchingUp = true;
  m_snapshot.reset();
  m_cluster.routes.HoldHeard();
  m_waitForSnapshot.expires_after(m_snapshotWait);
  m_waitForSnapshot.async_wait([this](const std::error_code& error) {
    if (error) return;  // cancelled: the snapshot came, or the service is gone
    if (m_snapshot) {
      // A process it names never sent its roster: what is known is taken.
      m_rooms.Restore(*m_snapshot);
    } else {
      Log::Info("chat: no other server process sent its channels; this one goes on with its own");
    }
    GoLive();
  });
}

void ChatService::HeardSnapshot(const RelayTopics::Fields& fields) {
  // The first one for this process is taken; the others, sent from the same point, are alike.
  if (!m_catchingUp || m_snapshot || fields.size() < 2 ||
      fields[0] != m_cluster.topics.Relay().ProcessId()) {
    return;
  }
  m_snapshot = ChatSnapshot::Read(fields, 2);
  if (!m_snapshot) {
    Log::Warn("chat: the channels sent by server process {} could not be read", fields[1]);
    return;
  }
  m_snapshotSender = fields[1];
  TryRestore();
}

void ChatService::TryRestore() {
  if (!m_catchingUp || !m_snapshot) return;
  // Each process sends its roster before anything of its clients that follows the start, so
  // once every roster the snapshot needs is in, its members are known and its departed gone.
  for (const std::string& process : m_snapshot->Processes()) {
    if (!m_clients.HasRosterOf(process)) return;
  }
  m_rooms.Restore(*m_snapshot);
  Log::Info("chat: {} channels as server process {} holds them", m_rooms.Channels().size(),
            m_snapshotSender);
  GoLive();
}

void ChatService::GoLive() {
  if (!m_catchingUp) return;
  m_catchingUp = false;
  m_snapshot.reset();
  m_waitForSnapshot.cancel();
  m_cluster.routes.ReleaseHeard();
}

void ChatService::Register() {
  ClusterRoutes& routes = m_cluster.routes;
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
  if (!IsChannelName(channel)) {
    request.Reply(kOtherErrorCommand, "",
                  "A channel name may have up to " + std::to_string(kMaxChannelNameLength) +
                      " characters and no '.', ',' or '|'.");
    return;
  }
  m_rooms.Enter(request.Sender(), channel, ChatRooms::Entry::ByName);
}

void ChatService::Data(Request& request) {
  const CommandMessage& message = request.Message();
  const std::string line = RelayedChatLine(message.RequestData);
  if (line.empty()) return;
  const std::string channel = SplitChatAddress(message.RequestParam).channel;
  if (!m_rooms.MemberOf(channel, *request.Sender())) {
    // A line typed into a window whose channel he is not in would go nowhere unseen. The
    // notice for a channel whose window is closed needs no answer.
    if (message.RequestCC == kChatDataCommand && IsChannelName(channel)) {
      ChatRooms::Tell(*request.Sender(), channel,
                      "You are not in channel " + channel + ": your line was not sent.");
    }
    return;
  }
  m_rooms.Relay(*request.Sender(), channel, line);
}

void ChatService::RemoveUser(Request& request) {
  // A client takes only himself out, whoever the address names.
  m_rooms.Leave(*request.Sender(), SplitChatAddress(request.Message().RequestParam).channel);
}

void ChatService::InviteUser(Request& request) {
  const ChatAddress address = SplitChatAddress(request.Message().RequestParam);
  const ChatRooms::Member* member = m_rooms.MemberOf(address.channel, *request.Sender());
  if (!member || address.user.empty()) return;
  const std::string refusal = m_rooms.Invite(*request.Sender(), address.channel, address.user);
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
  Log::Info("{}: {} kicks {} from channel '{}'", request.PeerText(), member->name, kicked->name,
            LogText(address.channel));
  m_rooms.Kick(address.channel, *kicked->id);
}

const ChatRooms::Member* ChatService::StaffMember(Request& request) {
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
  if (clients.empty()) {
    ChatRooms::Tell(*member, "User " + userName + " is not signed in.");
    return;
  }
  Log::Info("{}: {} brings {} into channel '{}'", request.PeerText(), member->name,
            LogText(userName), LogText(channel));
  const ChatRooms::Member staff = *member;  // entering may tell the members, staff included
  for (const auto& client : clients) {
    const std::string refusal = m_rooms.Enter(client, channel, ChatRooms::Entry::BroughtIn);
    if (!refusal.empty()) ChatRooms::Tell(staff, refusal);
  }
}

void ChatService::SetSettings(Request& request) {
  const ChatRooms::Member* member = StaffMember(request);
  if (!member) return;
  // The one setting is whether anyone who names the channel may enter ("1") or only those
  // invited or brought in ("0").
  const std::optional<bool> open = ReadTruth(request.Message().RequestData);
  if (!open) {
    ChatRooms::Tell(*member, "Unknown channel setting: " + request.Message().RequestData);
    return;
  }
  m_rooms.Find(request.Message().RequestParam)->SetOpen(*open);
}

}  // namespace orvane::server
