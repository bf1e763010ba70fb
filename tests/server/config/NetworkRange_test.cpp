/*
 * Tests NetworkRange::Parse, which turns a CIDR block or bare address into a range, or nothing
 * when the text is not one, and Contains, which checks an asio address against the range. The
 * cases show a bare address is a one-host range, IPv4-mapped IPv6 addresses match IPv4 ranges in
 * either direction, and an IPv4 range does not contain a plain IPv6 address.
 */
#include "server/config/NetworkRange.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

struct RangeCase {
  const char* range;
  const char* address;
  bool contains;
};

class NetworkRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NetworkRangeTest, ContainsExactlyTheAddressesOfItsPrefix) {
  auto range = NetworkRange::Parse(GetParam().range);
  ASSERT_TRUE(range) << GetParam().range;
  EXPECT_EQ(range->Contains(asio::ip::make_address(GetParam().address)), GetParam().contains)
      << GetParam().range << " " << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworkRangeTest,
                         ::testing::Values(RangeCase{"10.1.0.0/16", "10.1.255.7", true},
                                           RangeCase{"10.1.0.0/16", "10.2.0.1", false},
                                           RangeCase{"192.168.1.128/25", "192.168.1.200", true},
                                           RangeCase{"192.168.1.128/25", "192.168.1.127", false},
                                           RangeCase{"127.0.0.1", "127.0.0.1", true},
                                           RangeCase{"127.0.0.1", "127.0.0.2", false},
                                           RangeCase{"0.0.0.0/0", "8.8.8.8", true},
                                           RangeCase{"10.0.0.0/8", "::ffff:10.9.9.9", true},
                                           RangeCase{"::ffff:10.0.0.0/104", "10.3.3.3", true},
                                           RangeCase{"10.0.0.0/8", "::1", false},
                                           RangeCase{"fe80::/10", "fe80::1234", true},
                                           RangeCase{"fe80::/10", "fec0::1", false},
                                           RangeCase{"::1/128", "::1", true}));

TEST(NetworkRangeParseTest, RejectsWhatIsNotACidrBlock) {
  // Refused: an empty text, prefixes past 32 or 128 bits, a three-part address, a missing,
  // non-numeric or negative prefix, a host name, and two slashes.
  for (const char* text : {"", "10.0.0.0/33", "::/129", "10.0.0/8", "10.0.0.0/", "10.0.0.0/x",
                           "host.example", "10.0.0.0/8/8", "10.0.0.0/-1"}) {
    EXPECT_FALSE(NetworkRange::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace orvane::server
