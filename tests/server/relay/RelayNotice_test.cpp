/*
 * Checks that a RelayNotice survives a round trip through its text form: Text() must give
 * printable ASCII no longer than kLongestText, and Read() must turn it back into an equal notice,
 * whatever the kind, sequence or body bytes. A second test grows a message body until Text() gives
 * nothing and checks that the cutoff is a clean edge. A third feeds Read() malformed texts and
 * expects each to be refused.
 */
#include "server/relay/RelayNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::server {
namespace {

using Kind = RelayNotice::Kind;

// Builds a 256-byte string that holds each value from 0 to 255 once, so one body covers NUL,
// control bytes and bytes above 127.
std::string EveryByte() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

TEST(RelayNoticeTest, WhatFitsComesBackByteForByteFromAsciiText) {
  // The bodies cover the empty string, a lone NUL (given an explicit length because the literal
  // would end at it), every byte value, invalid UTF-8 and 5000 NULs; 18446744073709551615 is the
  // largest unsigned 64-bit sequence.
  const std::vector<RelayNotice> notices{
      {Kind::Message, "0123456789abcdef", 1, ""},
      {Kind::Message, "0123456789abcdef", 2, std::string("\0", 1)},
      {Kind::Message, "0123456789abcdef", 3, EveryByte()},
      {Kind::Message, "0123456789abcdef", 4, "\xc3\x28 not UTF-8 \xff\xfe"},
      {Kind::Message, "0123456789abcdef", 18446744073709551615u, "last number"},
      {Kind::Message, "0123456789abcdef", 5, std::string(5000, '\0')},
      {Kind::Stored, "0123456789abcdef", 6, "9223372036854775807"},
      {Kind::Gone, "0123456789abcdef", 7, "fedcba9876543210"},
  };
  for (const RelayNotice& notice : notices) {
    const std::optional<std::string> text = notice.Text();
    ASSERT_TRUE(text) << notice.sequence;
    EXPECT_LE(text->size(), RelayNotice::kLongestText);
    // Every character must fall between space and tilde, the printable ASCII range, even when the
    // body held raw binary.
    for (const char character : *text) EXPECT_TRUE(character >= ' ' && character <= '~');
    // Equality with the original shows that Read restores kind, sender, sequence and body
    // together.
    EXPECT_EQ(RelayNotice::Read(*text), notice) << *text;
  }
}

TEST(RelayNoticeTest, AMessageTooLongForANotificationHasNoText) {
  // The longest message that fits uses nearly all of a notification; one byte more fits none.
  const auto text = [](std::size_t size) {
    return RelayNotice{Kind::Message, "0123456789abcdef", 12345, std::string(size, 'x')}.Text();
  };
  // Starts at 5000 because the first test showed that a 5000-byte body fits, then climbs while one
  // byte more still gives text.
  std::size_t longest = 5000;
  while (text(longest + 1)) ++longest;
  // Base64 grows by four characters at a time.
  EXPECT_GE(text(longest)->size(), RelayNotice::kLongestText - 3);
  // Nine sizes past the longest are checked, so no larger size can slip back under the limit.
  for (std::size_t size = longest + 1; size < longest + 10; ++size) EXPECT_FALSE(text(size));
  // A body far past the limit also gets no text at all.
  const RelayNotice tooLong{Kind::Message, "0123456789abcdef", 12345, std::string(100'000, 'x')};
  EXPECT_FALSE(tooLong.Text());
}

TEST(RelayNoticeTest, TextsNoRelayWroteAreRefused) {
  // Each text breaks one rule: too few fields, an unknown or doubled kind letter, an empty sender,
  // a sequence that is negative, carries a suffix or overflows 64 bits, base64 of the wrong
  // length, with padding in the middle or with bad characters, or a trailing body that is empty,
  // not digits or too large a number.
  const char* const texts[] = {
      "",
      "m",
      "m 0123456789abcdef",
      "m 0123456789abcdef 1",
      "x 0123456789abcdef 1 QQ==",
      "mm 0123456789abcdef 1 QQ==",
      "m  1 QQ==",
      "m 0123456789abcdef -1 QQ==",
      "m 0123456789abcdef 1x QQ==",
      "m 0123456789abcdef 18446744073709551616 QQ==",
      "m 0123456789abcdef 1 Q",
      "m 0123456789abcdef 1 QQ==QQ==",
      "m 0123456789abcdef 1 ****",
      "s 0123456789abcdef 1 ",
      "s 0123456789abcdef 1 12x",
      "s 0123456789abcdef 1 99999999999999999999",
      "g 0123456789abcdef 1 ",
  };
  // The text is quoted in the failure message so that an empty or space-padded text can be seen.
  for (const char* text : texts) EXPECT_FALSE(RelayNotice::Read(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace orvane::server
