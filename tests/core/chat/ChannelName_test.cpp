/*
 * Checks IsChannelName and IsStaffChannel against a table of names, and checks that the staff
 * channel names built for a user pass both.
 */
#include "core/chat/ChannelName.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct NameCase {
  std::string name;
  bool channelName;
  bool staffChannel;
};

class ChannelNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ChannelNameTest, TellsNamesAndStaffChannels) {
  EXPECT_EQ(IsChannelName(GetParam().name), GetParam().channelName) << GetParam().name;
  EXPECT_EQ(IsStaffChannel(GetParam().name), GetParam().staffChannel) << GetParam().name;
}

// A name is accepted up to 64 characters, and the empty name is refused. The staff prefixes match
// in any letter case, so 'private-bob' counts like the built 'Private-alice'. They match only at
// the start and with their dash: 'Helpdesk' alone and 'My Helpdesk-room' are ordinary channels.
INSTANTIATE_TEST_SUITE_P(
    Names, ChannelNameTest,
    testing::Values(NameCase{"Lobby", true, false}, NameCase{"Room 101", true, false},
                    NameCase{"", false, false}, NameCase{std::string(64, 'x'), true, false},
                    NameCase{std::string(65, 'x'), false, false},
                    // Separators of the chat address and of the member list.
                    NameCase{"a.b", false, false}, NameCase{"a,b", false, false},
                    NameCase{"a|b", false, false}, NameCase{"a\tb", false, false},
                    NameCase{"Helpdesk-alice", true, true}, NameCase{"HELPDESK-alice", true, true},
                    NameCase{"private-bob", true, true}, NameCase{"Helpdesk", true, false},
                    NameCase{"My Helpdesk-room", true, false}));

TEST(StaffChannelTest, IsThePrefixAndTheUserAsAnAddressCarriesHim) {
  EXPECT_EQ(HelpDeskChannel("alice"), "Helpdesk-alice");
  EXPECT_EQ(PrivateChannel("alice"), "Private-alice");
  // A user name may hold ".", a channel name may not: the channel stays one a client can enter.
  for (const std::string& channel : {HelpDeskChannel("j.doe"), PrivateChannel("j.doe")}) {
    EXPECT_TRUE(IsChannelName(channel)) << channel;
    EXPECT_TRUE(IsStaffChannel(channel)) << channel;
  }
  // The user's '.' is written as '/', which keeps the built name valid.
  EXPECT_EQ(HelpDeskChannel("j.doe"), "Helpdesk-j/doe");
}

}  // namespace
}  // namespace orvane
