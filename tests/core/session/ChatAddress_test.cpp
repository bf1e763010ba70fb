/*
 * Checks that SplitChatAddress cuts a dotted chat parameter into a channel, a user and a third
 * part, and that WriteChatAddress produces text that splits back into the same address.
 */
#include "core/session/ChatAddress.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane {
namespace {

struct ChatAddressCase {
  std::string parameter;
  ChatAddress expected;
};

// Lets GoogleTest show the parameter text instead of raw bytes when a case fails.
void PrintTo(const ChatAddressCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class SplitChatAddressTest : public testing::TestWithParam<ChatAddressCase> {};

TEST_P(SplitChatAddressTest, SplitsIntoThreeParts) {
  EXPECT_EQ(SplitChatAddress(GetParam().parameter), GetParam().expected);
}

// Missing parts come back empty, and the part before the first dot may itself be empty. Text
// beyond the third part is dropped, as "d" is in a.b.c.d.
INSTANTIATE_TEST_SUITE_P(Parts, SplitChatAddressTest,
                         testing::Values(ChatAddressCase{"", {"", "", ""}},
                                         ChatAddressCase{"Lobby", {"Lobby", "", ""}},
                                         ChatAddressCase{"Lobby.ann", {"Lobby", "ann", ""}},
                                         ChatAddressCase{"Lobby.ann.bob", {"Lobby", "ann", "bob"}},
                                         // More dots shift the parts.
                                         ChatAddressCase{"a.b.c.d", {"a", "b", "c"}},
                                         ChatAddressCase{".ann", {"", "ann", ""}}));

struct WrittenAddressCase {
  ChatAddress address;
  std::string parameter;
};

void PrintTo(const WrittenAddressCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class WriteChatAddressTest : public testing::TestWithParam<WrittenAddressCase> {};

// Each row is checked in both directions, so the writer may only produce text that the splitter
// reads back exactly.
TEST_P(WriteChatAddressTest, WritesWhatSplitReadsBack) {
  EXPECT_EQ(WriteChatAddress(GetParam().address), GetParam().parameter);
  EXPECT_EQ(SplitChatAddress(GetParam().parameter), GetParam().address);
}

// Only the user and third parts swap "." and "/": j.doe travels as j/doe and reads back as j.doe.
// The channel keeps its "/" unchanged in both directions.
INSTANTIATE_TEST_SUITE_P(
    Parts, WriteChatAddressTest,
    testing::Values(WrittenAddressCase{{"Lobby", "", ""}, "Lobby"},
                    WrittenAddressCase{{"Lobby", "ann", ""}, "Lobby.ann"},
                    WrittenAddressCase{{"Lobby", "ann", "bob"}, "Lobby.ann.bob"},
                    // A system line for one reader keeps the empty user part.
                    WrittenAddressCase{{"Lobby", "", "bob"}, "Lobby..bob"},
                    WrittenAddressCase{{"", "", ""}, ""},
                    // A "." of a user name travels as "/".
                    WrittenAddressCase{{"Helpdesk-j/doe", "j.doe", "ann"},
                                       "Helpdesk-j/doe.j/doe.ann"},
                    WrittenAddressCase{{"Lobby", "", "j.doe"}, "Lobby..j/doe"}));

}  // namespace
}  // namespace orvane
