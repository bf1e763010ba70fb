/*
 * Checks that ParseServerAddress separates host and port, falling back to port 1222 when none is
 * given.
 */
#include "core/session/ServerAddress.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane {
namespace {

struct AddressCase {
  std::string text;
  ServerAddress expected;
};

void PrintTo(const AddressCase& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ParseServerAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ParseServerAddressTest, SplitsHostAndPort) {
  EXPECT_EQ(ParseServerAddress(GetParam().text), GetParam().expected) << GetParam().text;
}

// Surrounding spaces are trimmed and brackets around an IPv6 host are removed. Without brackets, a
// host with several colons such as fe80::1:2 is kept whole rather than split at its last colon.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseServerAddressTest,
    testing::Values(
        AddressCase{"localhost", {"localhost", 1222}},
        AddressCase{"exam.school.test:1300", {"exam.school.test", 1300}},
        AddressCase{"127.0.0.1:65535", {"127.0.0.1", 65535}},
        AddressCase{" host:1300 ", {"host", 1300}}, AddressCase{"[::1]:1300", {"::1", 1300}},
        AddressCase{"[::1]", {"::1", 1222}}, AddressCase{"::1", {"::1", 1222}},
        AddressCase{"fe80::1:2", {"fe80::1:2", 1222}}, AddressCase{"", {"", 1222}},
        // A port that cannot be one leaves the text whole, so the connect fails.
        AddressCase{"host:0", {"host:0", 1222}}, AddressCase{"host:65536", {"host:65536", 1222}},
        AddressCase{"host:12ab", {"host:12ab", 1222}}, AddressCase{"host:", {"host:", 1222}},
        AddressCase{"[::1]:x", {"[::1]:x", 1222}}));

}  // namespace
}  // namespace orvane
