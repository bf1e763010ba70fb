/*
 * Turns a ChatSnapshot into relay fields and back, and lists the processes whose clients it names.
 * Write lays the channels out flat, each list after its count, and Read walks the same layout with
 * a FieldCursor. Read gives nothing when a field is missing or malformed, or when fields are left
 * over.
 */
#include "server/service/chat/ChatSnapshot.h"

#include "server/service/cluster/FieldCursor.h"

namespace orvane::server {
namespace {

// The fields of a channel that has no members, bans or invitations.
constexpr std::size_t kChannelFields = 7;
// A member's cluster name, user name, spelling and index; Read passes it as the field count each
// member takes.
constexpr std::size_t kMemberFields = 4;

}  // namespace

std::set<std::string> ChatSnapshot::Processes() const {
  std::set<std::string> processes;
  for (const Channel& channel : channels) {
    for (const Member& member : channel.members) {
      // The process is the cluster name up to its first '.', so "p1.42" gives "p1"; a name with no
      // '.' is kept whole, since find gives npos.
      processes.insert(member.clusterName.substr(0, member.clusterName.find('.')));
    }
  }
  return processes;
}

RelayTopics::Fields ChatSnapshot::Write() const {
  // The first field is the channel count. An open channel "lobby" with next number 3, no ops
  // holder, one member and no bans or invitations becomes "1", "lobby", "1", "3", "", "1", the
  // member's four fields, "0", "0": twelve fields.
  RelayTopics::Fields fields{std::to_string(channels.size())};
  for (const Channel& channel : channels) {
    fields.insert(fields.end(),
                  {channel.name, channel.open ? "1" : "0", std::to_string(channel.nextIndex),
                   channel.opsHolder, std::to_string(channel.members.size())});
    for (const Member& member : channel.members) {
      fields.insert(fields.end(), {member.clusterName, member.userName, member.spelling,
                                   std::to_string(member.index)});
    }
    fields.push_back(std::to_string(channel.bans.size()));
    fields.insert(fields.end(), channel.bans.begin(), channel.bans.end());
    fields.push_back(std::to_string(channel.invitations.size()));
    for (const auto& [invitee, inviter] : channel.invitations) {
      fields.insert(fields.end(), {invitee, inviter});
    }
  }
  return fields;
}

std::optional<ChatSnapshot> ChatSnapshot::Read(const RelayTopics::Fields& fields,
                                               std::size_t first) {
  FieldCursor cursor(fields, first);
  // Each channel takes at least kChannelFields fields: its name, open flag, next number, ops
  // holder and member count, plus its ban and invitation counts.
  const auto count = cursor.Count(kChannelFields);
  if (!count) return std::nullopt;
  ChatSnapshot snapshot;
  for (std::uint64_t read = 0; read < *count; ++read) {
    Channel channel;
    const auto name = cursor.Text();
    const auto open = cursor.Text();
    const auto next = cursor.Number();
    const auto ops = cursor.Text();
    const auto members = cursor.Count(kMemberFields);
    if (!name || !open || !next || !ops || !members) return std::nullopt;
    channel.name = *name;
    // Any text other than "1" reads as closed.
    channel.open = *open == "1";
    channel.nextIndex = *next;
    channel.opsHolder = *ops;
    for (std::uint64_t member = 0; member < *members; ++member) {
      const auto clusterName = cursor.Text();
      const auto userName = cursor.Text();
      const auto spelling = cursor.Text();
      const auto index = cursor.Number();
      if (!clusterName || !userName || !spelling || !index) return std::nullopt;
      channel.members.push_back({*clusterName, *userName, *spelling, *index});
    }
    const auto bans = cursor.Count(1);
    if (!bans) return std::nullopt;
    for (std::uint64_t ban = 0; ban < *bans; ++ban) channel.bans.insert(*cursor.Text());
    const auto invitations = cursor.Count(2);
    if (!invitations) return std::nullopt;
    for (std::uint64_t invitation = 0; invitation < *invitations; ++invitation) {
      // The invitee is read into its own variable first because the order in which emplace's
      // arguments are evaluated is unspecified, and the invitee's field comes before the
      // inviter's.
      std::string invitee = *cursor.Text();
      channel.invitations.emplace(std::move(invitee), *cursor.Text());
    }
    snapshot.channels.push_back(std::move(channel));
  }
  // Fields left over after the last channel mean these are not a snapshot, so the whole read
  // fails.
  if (!cursor.AtEnd()) return std::nullopt;
  return snapshot;
}

}  // namespace orvane::server
