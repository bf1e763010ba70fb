/*
 * Checks that a ChatRooms snapshot, written to relay fields and read back with ChatSnapshot::Read,
 * rebuilds the same channels in another ChatRooms over the same ClusterClients, and that Read
 * refuses fields that are not exactly one snapshot. The fixture joins a LocalRelay, topics,
 * directory and activity notifier into the cluster's client list, signs in three fake clients and
 * builds two channels: Lobby, with a ban and ops given to bob, and a closed Quiet with one
 * invitation. Described turns each channel into one line to compare.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/chat/MemberListText.h"
#include "server/relay/LocalRelay.h"
#include "server/service/chat/ChatRooms.h"
#include "support/server/FakeRequest.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;

// The channels of one process: root, alice and bob signed in, in two channels with ops, a ban
// and an invitation.
class ChatRoomsSnapshotTest : public ::testing::Test {
 protected:
  ChatRoomsSnapshotTest() {
    const std::pair<FakeRequest*, const char*> users[] = {
        {&root, "root"}, {&alice, "alice"}, {&bob, "bob"}};
    // Each client is connected, marked signed in under its name and reported, which is what lets
    // SignedInAs find it for Member.
    for (const auto& [client, user] : users) {
      directory.Connected(client->Sender());
      client->Session().signedIn = true;
      client->Session().userName = user;
      activity.Reported(*client->Sender(), ClientActivity::SignedIn);
    }
    rooms.Enter(Member("root"), "Lobby", ChatRooms::Entry::ByName);
    rooms.Enter(Member("alice"), "lobby", ChatRooms::Entry::ByName);
    rooms.Enter(Member("bob"), "Lobby", ChatRooms::Entry::ByName);
    rooms.Enter(Member("alice"), "Quiet", ChatRooms::Entry::ByName);
    rooms.GiveOps("Lobby", *Member("bob"));
    rooms.Ban("Lobby", "Mallory");
    rooms.Find("Quiet")->SetOpen(false);
    rooms.Find("Quiet")->Invite("bob", "alice");
  }

  std::shared_ptr<ClientChannel> Member(const std::string& user) {
    return clients.SignedInAs(user).front();
  }

  // Each channel as "name open|list|bans|invitations".
  static std::vector<std::string> Described(const ChatRooms& rooms) {
    std::vector<std::string> described;
    for (const auto& [name, channel] : rooms.Channels()) {
      // For example "Lobby open|bob,root|1,alice|2,bob|3|next 4|ban mallory": ops holder first,
      // then members with indexes, the next index to hand out, the bans and the invitations.
      std::string line = name + (channel->Open() ? " open|" : " closed|") +
                         WriteMemberList(channel->List()) + "|next " +
                         std::to_string(channel->NextIndex());
      for (const std::string& ban : channel->Bans()) line += "|ban " + ban;
      for (const auto& [invitee, inviter] : channel->Invitations()) {
        line += "|" + inviter + " invites " + invitee;
      }
      described.push_back(line);
    }
    return described;
  }

  ChatLimits limits;
  LocalRelay relay;
  RelayTopics topics{relay};
  ClientDirectory directory;
  ActivityNotifier activity;
  ClusterClients clients{topics, directory, activity};
  ChatRooms rooms{limits, clients};
  FakeRequest root;
  FakeRequest alice;
  FakeRequest bob;
};

TEST_F(ChatRoomsSnapshotTest, ARestoredSnapshotHoldsTheSameChannels) {
  // As it goes over the relay.
  const auto snapshot = ChatSnapshot::Read(rooms.Snapshot().Write(), 0);
  ASSERT_TRUE(snapshot);
  // The snapshot names "local" as the one process whose channels it holds.
  EXPECT_EQ(snapshot->Processes(), std::set<std::string>{"local"});
  ChatRooms copy(limits, clients);
  copy.Restore(*snapshot);
  EXPECT_EQ(Described(copy), Described(rooms));
  // The ban given as "Mallory" is kept as "mallory", and Quiet's next index is 2 since only alice
  // entered it.
  EXPECT_EQ(Described(copy),
            (std::vector<std::string>{"Lobby open|bob,root|1,alice|2,bob|3|next 4|ban mallory",
                                      "Quiet closed|alice,alice|1|next 2|alice invites bob"}));
  // The members are the clients themselves: a line reaches them from the copy.
  copy.Relay(*Member("root"), "Lobby", "hello");
  EXPECT_FALSE(alice.Replies().empty());
}

TEST_F(ChatRoomsSnapshotTest, MembersWhoDepartedSinceAreLeftOutAndOpsPassOn) {
  const ChatSnapshot snapshot = rooms.Snapshot();
  // bob goes after the snapshot is taken and before it is restored, so the copy leaves him out and
  // his ops go to root, the lowest index left.
  directory.Disconnected(*bob.Sender());
  ChatRooms copy(limits, clients);
  copy.Restore(snapshot);
  EXPECT_EQ(Described(copy),
            (std::vector<std::string>{"Lobby open|root,root|1,alice|2|next 4|ban mallory",
                                      "Quiet closed|alice,alice|1|next 2|alice invites bob"}));
}

// Every snapshot cut short, with something after it, or with a count past what follows, is
// not one.
TEST_F(ChatRoomsSnapshotTest, FieldsThatAreNotAWholeSnapshotAreNone) {
  const RelayTopics::Fields snapshot = rooms.Snapshot().Write();
  for (std::size_t length = 0; length < snapshot.size(); ++length) {
    const RelayTopics::Fields cut(snapshot.begin(), snapshot.begin() + length);
    EXPECT_FALSE(ChatSnapshot::Read(cut, 0)) << length << " fields";
  }
  RelayTopics::Fields longer = snapshot;
  longer.push_back("more");
  EXPECT_FALSE(ChatSnapshot::Read(longer, 0));
  RelayTopics::Fields huge = snapshot;
  // The first field becomes a number far beyond any count the remaining fields could satisfy.
  huge[0] = "99999999999999999999";
  EXPECT_FALSE(ChatSnapshot::Read(huge, 0));
}

}  // namespace
}  // namespace orvane::server
