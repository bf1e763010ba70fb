/*
 * Exercises one ChatChannel alone: members join through Add, FindListed picks one by name and
 * listed index, ops pass in order of arrival, and invitations are kept with their inviter.
 */
#include "server/service/chat/ChatChannel.h"

#include <gtest/gtest.h>

#include "support/server/FakeRequest.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;

// Two members of one name (a user signed in twice) and one other.
class ChatChannelTest : public ::testing::Test {
 protected:
  // The two "ann" members get indexes 1 and 2 and bob 3, each added with his own spelling of the
  // channel.
  ChatChannelTest() {
    channel.Add(first.Sender(), "ann", "Lobby");
    channel.Add(second.Sender(), "ann", "Lobby");
    channel.Add(third.Sender(), "bob", "lobby");
  }

  FakeRequest first, second, third;
  ChatChannel channel{true};
};

TEST_F(ChatChannelTest, TheListedIndexTellsMembersOfOneNameApart) {
  EXPECT_EQ(channel.FindListed("ann", "2")->id, second.Sender().get());
  EXPECT_EQ(channel.FindListed("ANN", "1")->id, first.Sender().get());
  // An index that is not his falls back to the first of that name.
  EXPECT_EQ(channel.FindListed("ann", "3")->id, first.Sender().get());
  EXPECT_EQ(channel.FindListed("ann", "")->id, first.Sender().get());
  EXPECT_EQ(channel.FindListed("cy", "1"), nullptr);
}

TEST_F(ChatChannelTest, OpsPassInTheOrderMembersCame) {
  // The list opens with the ops holder, then each member as name|index. Removing the first ann
  // returns true and gives bob ops; removing the last member returns false and leaves no holder.
  EXPECT_EQ(WriteMemberList(channel.List()), "ann,ann|1,ann|2,bob|3");
  EXPECT_FALSE(channel.Remove(*second.Sender()));
  EXPECT_TRUE(channel.Remove(*first.Sender()));
  EXPECT_TRUE(channel.HoldsOps(*third.Sender()));
  EXPECT_EQ(WriteMemberList(channel.List()), "bob,bob|3");
  EXPECT_FALSE(channel.Remove(*third.Sender()));
  EXPECT_TRUE(channel.Empty());
  EXPECT_EQ(channel.OpsHolder(), nullptr);
}

TEST_F(ChatChannelTest, InvitationsAreTakenOnlyFromTheirInviter) {
  channel.Invite("Cy", "ann");
  EXPECT_TRUE(channel.IsInvited("cy"));
  EXPECT_FALSE(channel.TakeInvitation("cy", "bob"));
  // Names match in any letter case, and a taken invitation is gone, so taking it again fails.
  EXPECT_TRUE(channel.TakeInvitation("CY", "Ann"));
  EXPECT_FALSE(channel.TakeInvitation("cy", "ann"));
  EXPECT_FALSE(channel.IsInvited("cy"));
}

}  // namespace
}  // namespace orvane::server
