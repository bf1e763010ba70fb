/*
 * Checks the conversions between text and values. ReadTruth takes the words True and False in any
 * case, or any number ReadNumber would take, with zero as false. ReadNumber takes only a whole
 * decimal text, allowing surrounding white space. ReadIntegerPart floors, RoundToWhole rounds
 * halves to even, and ReadRounded and WholeNumberAs refuse results the target type cannot hold.
 * FormatNumber writes plain decimals, never exponents, and writes nothing for values that are not
 * finite. The last test ties writing to reading: what FormatNumber writes, ReadNumber reads back.
 */
#include "core/util/TextValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace orvane {
namespace {

TEST(ReadTruthTest, ReadsWordsAndNumbers) {
  // Only the whole word counts, in any mix of case, so "T", "yes" and "Truee" are refused. Any
  // number counts: every non-zero value is true, and "0", "-0" and "0.0" are false. "1,0" is
  // refused because a comma is not a decimal point.
  const std::vector<std::pair<std::string, std::optional<bool>>> rows{
      {"True", true},
      {"true", true},
      {"TRUE", true},
      {"tRuE", true},
      {"False", false},
      {"false", false},
      {"FALSE", false},
      {" True ", true},
      {"0", false},
      {"1", true},
      {"-1", true},
      {"2", true},
      {"0.0", false},
      {"0.5", true},
      {"-0", false},
      {"1e3", true},
      {"", std::nullopt},
      {"yes", std::nullopt},
      {"Truee", std::nullopt},
      {"T", std::nullopt},
      {"1,0", std::nullopt},
      {"tru e", std::nullopt},
  };
  // The text is streamed in quotes so that a failing row with spaces, such as " True ", can be
  // told apart.
  for (const auto& [text, expected] : rows)
    EXPECT_EQ(ReadTruth(text), expected) << '"' << text << '"';
}

TEST(ReadTruthTest, WritesTheWords) {
  EXPECT_EQ(TruthText(true), "True");
  EXPECT_EQ(TruthText(false), "False");
}

TEST(ReadNumberTest, ReadsWholeDecimalTextsOnly) {
  // A sign, a bare leading or trailing point, leading zeros and an exponent are accepted. Inner
  // spaces, commas, a second point or sign, hexadecimal and the words inf and nan are refused. A
  // too-small value such as "1e-400" reads as 0, but a too-large one such as "1e400" is refused.
  const std::vector<std::pair<std::string, std::optional<double>>> rows{
      {"7", 7.0},
      {"-1.5", -1.5},
      {"+2", 2.0},
      {"3.25", 3.25},
      {".5", 0.5},
      {"5.", 5.0},
      {" 42\t", 42.0},
      {"007", 7.0},
      {"1e3", 1000.0},
      {"2.5E-1", 0.25},
      {"1e-400", 0.0},  // below the smallest double: reads as 0
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1,5", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},  // too large for a double
      {"1e99999999999999999999", std::nullopt},
  };
  for (const auto& [text, expected] : rows)
    EXPECT_EQ(ReadNumber(text), expected) << '"' << text << '"';
}

TEST(ReadNumberTest, IntegerPartGoesTowardMinusInfinity) {
  // Flooring, not truncation: "-1.5" gives -2, where truncation would give -1, and
  // IntegerPart(-0.1) gives -1.
  EXPECT_EQ(ReadIntegerPart("7.9"), 7);
  EXPECT_EQ(ReadIntegerPart("0.5"), 0);
  EXPECT_EQ(ReadIntegerPart("-1.5"), -2);
  EXPECT_EQ(ReadIntegerPart("-2"), -2);
  EXPECT_EQ(ReadIntegerPart("word"), std::nullopt);
  EXPECT_EQ(IntegerPart(-0.1), -1.0);
}

TEST(ReadNumberTest, RoundsHalvesToTheEvenNeighbour) {
  // Exact halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4.
  // A value already whole, such as 1e300, comes back unchanged.
  const std::vector<std::pair<double, double>> rows{
      {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},   {2.4, 2.0},     {2.6, 3.0},
      {-0.5, -0.0}, {-1.5, -2.0}, {-2.5, -2.0}, {-2.6, -3.0}, {1e300, 1e300},
  };
  for (const auto& [value, expected] : rows) EXPECT_EQ(RoundToWhole(value), expected) << value;
  // "2.5" is an exact half and goes down to the even 2, while "2.51" is past the half and gives 3.
  EXPECT_EQ(ReadRounded("2.5"), 2);
  EXPECT_EQ(ReadRounded("2.51"), 3);
}

TEST(ReadNumberTest, RefusesWholeNumbersTheTargetCannotHold) {
  // The range is checked after rounding. "32767.4" rounds to 32767, which fits, but "32767.6"
  // rounds to 32768, one past the int16 maximum.
  EXPECT_EQ(ReadRounded<std::int16_t>("32767"), 32767);
  EXPECT_EQ(ReadRounded<std::int16_t>("-32768"), -32768);
  EXPECT_EQ(ReadRounded<std::int16_t>("32767.4"), 32767);
  EXPECT_EQ(ReadRounded<std::int16_t>("32767.6"), std::nullopt);
  EXPECT_EQ(ReadRounded<std::int16_t>("-32769"), std::nullopt);
  // Flooring happens before the range check: -32768.5 floors to -32769, below the int16 minimum.
  EXPECT_EQ(ReadIntegerPart<std::int16_t>("-32768.5"), std::nullopt);
  EXPECT_EQ(ReadIntegerPart<std::uint16_t>("-1"), std::nullopt);
  // This text reads as the double 2^63, one past the int64 maximum, so it is refused. The negative
  // text reads as exactly -2^63, which is the int64 minimum and fits.
  EXPECT_EQ(ReadIntegerPart("9223372036854775807"), std::nullopt);  // 2^63 as a double
  EXPECT_EQ(ReadIntegerPart("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(ReadIntegerPart("1e300"), std::nullopt);
  // NaN has no whole value and is refused.
  EXPECT_EQ(WholeNumberAs<int>(std::nan("")), std::nullopt);
}

TEST(FormatNumberTest, WritesPlainDecimalsWithFifteenSignificantDigits) {
  // Fifteen significant digits: 1/3 writes as 0.333333333333333 and 2/3 as 0.666666666666667. The
  // sum 0.1 + 0.2 is not exactly 0.3 in binary, but at fifteen digits it writes as "0.3". Large
  // values are padded with zeros, so 123456789012345678 writes as 123456789012346000, and
  // 999999999999999.9 rounds up to sixteen digits. Negative zero loses its sign, and 5e-324 is
  // written in full with 323 zeros after the point.
  const std::vector<std::pair<double, std::string>> rows{
      {0.0, "0"},
      {-0.0, "0"},
      {7.0, "7"},
      {-7.0, "-7"},
      {3.5, "3.5"},
      {-3.5, "-3.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {100.0, "100"},
      {1234.5678, "1234.5678"},
      {1e15, "1000000000000000"},
      {1e16, "10000000000000000"},
      {123456789012345678.0, "123456789012346000"},
      {999999999999999.9, "1000000000000000"},
      {0.001, "0.001"},
      {1e-20, "0.00000000000000000001"},
      {-1.5e-7, "-0.00000015"},
      {5e-324, "0." + std::string(323, '0') + "494065645841247"},
      {32767.0, "32767"},
      {-2147483648.0, "-2147483648"},
  };
  for (const auto& [value, expected] : rows) EXPECT_EQ(FormatNumber(value), expected) << value;
}

TEST(FormatNumberTest, WritesNothingForValuesThatAreNotFinite) {
  // An empty text is what ReadNumber refuses.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(FormatNumber(std::nan("")), "");
}

TEST(FormatNumberTest, WrittenNumbersReadBack) {
  // EXPECT_DOUBLE_EQ allows a few units in the last place, because fifteen digits do not always
  // name the exact double. ASSERT_TRUE ends the test before an empty optional is dereferenced.
  for (const double value : {7.0, -3.5, 0.3, 1e16, 1e-20, 123.456, -0.000123}) {
    const std::optional<double> read = ReadNumber(FormatNumber(value));
    ASSERT_TRUE(read) << value;
    EXPECT_DOUBLE_EQ(*read, value);
  }
}

}  // namespace
}  // namespace orvane
