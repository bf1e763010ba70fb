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

void PrintTo(const ChatAddressCase& row, std::ostream* out) {
  *out << '"' << row.parameter << '"';
}

class SplitChatAddressTest : public testing::TestWithParam<ChatAddressCase> {};

TEST_P(SplitChatAddressTest, SplitsIntoThreeParts) {
  EXPECT_EQ(SplitChatAddress(GetParam().parameter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Parts, SplitChatAddressTest,
                         testing::Values(ChatAddressCase{"", {"", "", ""}},
                                         ChatAddressCase{"Lobby", {"Lobby", "", ""}},
                                         ChatAddressCase{"Lobby.ann", {"Lobby", "ann", ""}},
                                         ChatAddressCase{"Lobby.ann.bob", {"Lobby", "ann", "bob"}},
                                         // More dots shift the parts.
                                         ChatAddressCase{"a.b.c.d", {"a", "b", "c"}},
                                         ChatAddressCase{".ann", {"", "ann", ""}}));

}  // namespace
}  // namespace orvane
