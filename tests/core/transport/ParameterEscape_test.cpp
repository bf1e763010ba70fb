/*
 * Checks that EscapeParameter writes the space inside a marker text as "%20" and each "%" as
 * "%25". The escaped parameter must never read as an opening line, and UnescapeParameter must give
 * back the original. A parameterized table covers plain, marked and percent-bearing parameters,
 * and two single tests cover the need-escape check and unknown escapes.
 */
#include "core/transport/ParameterEscape.h"

#include <gtest/gtest.h>

#include <string>

#include "core/transport/FrameLine.h"

namespace orvane {
namespace {

struct EscapeCase {
  const char* name;
  std::string parameter;
  std::string escaped;
};

class ParameterEscapeForms : public testing::TestWithParam<EscapeCase> {};

// In the Percents row "100% %20 %25" becomes "100%25 %2520 %2525", so a literal "%20" in a
// parameter cannot come back as a space.
TEST_P(ParameterEscapeForms, EscapesNoMarkerAndComesBackUnchanged) {
  const EscapeCase& row = GetParam();
  const std::string escaped = EscapeParameter(row.parameter);
  EXPECT_EQ(escaped, row.escaped);
  EXPECT_FALSE(IsOpeningLine(escaped));
  EXPECT_EQ(UnescapeParameter(escaped), row.parameter);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, ParameterEscapeForms,
    testing::Values(EscapeCase{"Plain", "PC01/alice", "PC01/alice"},
                    EscapeCase{"Marker", "PC01/BEGIN PACKET", "PC01/BEGIN%20PACKET"},
                    EscapeCase{"BothMarkers", "BEGIN HEADERSBEGIN PACKET",
                               "BEGIN%20HEADERSBEGIN%20PACKET"},
                    EscapeCase{"Percents", "100% %20 %25", "100%25 %2520 %2525"},
                    EscapeCase{"OtherBeginsStay", "BEGIN PACKEX BEGIN", "BEGIN PACKEX BEGIN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterEscape, OnlyParametersWithAMarkerNeedIt) {
  EXPECT_TRUE(ParameterNeedsEscape("Lobby.BEGIN HEADERS."));
  // The marker match is case-sensitive: a lowercase "begin packet" needs no escape, and neither
  // does a bare "%".
  EXPECT_FALSE(ParameterNeedsEscape("Lobby.begin packet."));
  EXPECT_FALSE(ParameterNeedsEscape("100%"));
}

TEST(ParameterEscape, UnknownEscapesAreLeftAsTheyStand) {
  // Only the codes EscapeParameter writes are decoded. "%41" stays as written even though it is
  // well-formed hex, and so do "%2x" and a trailing "%".
  EXPECT_EQ(UnescapeParameter("50%2x %41 %"), "50%2x %41 %");
}

}  // namespace
}  // namespace orvane
