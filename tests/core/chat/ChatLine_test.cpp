/*
 * Checks RelayedChatLine against a table. Each LineCase pairs typed text with the text relayed.
 * NUL, bell, CR, LF and DEL are removed, while a tab and bytes above 0x7F pass through. Removing
 * CR LF keeps "root> forged" on the sender's own line.
 */
#include "core/chat/ChatLine.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct LineCase {
  std::string typed;
  std::string relayed;
};

class RelayedChatLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(RelayedChatLineTest, DropsControlCharactersButTab) {
  EXPECT_EQ(RelayedChatLine(GetParam().typed), GetParam().relayed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RelayedChatLineTest,
    testing::Values(LineCase{"hello all", "hello all"}, LineCase{"a\tb", "a\tb"},
                    LineCase{std::string("a\0b", 3), "ab"}, LineCase{"ring\a", "ring"},
                    LineCase{"one\r\nroot> forged", "oneroot> forged"}, LineCase{"del\x7f", "del"},
                    // Letters of the workstation's code page are not controls.
                    LineCase{"caf\xe9 \x80", "caf\xe9 \x80"}, LineCase{"\r\n\a", ""}));

}  // namespace
}  // namespace orvane
