#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// Reads a truth value: the words "True" or "False" in any letter case, or a number (0 is false,
/// any other number true); blanks around it are ignored. Any other text, the empty text included,
/// is not a truth value and gives nullopt: a header field then keeps its default, a trigger's
/// enabled flag is an error, and a field that must "read as true" counts as not true.
std::optional<bool> ReadTruth(std::string_view text);

/// The words a truth value is written as: "True" or "False".
std::string TruthText(bool value);

/// Reads the whole text as a decimal number: blanks around it, an optional sign, digits with an
/// optional "." and fraction (".5" and "5." included), and an optional exponent ("1e3"). Anything
/// else (empty text, a word, "12abc", "1,5", "inf", hexadecimal) cannot be read and gives nullopt,
/// as does a number too large for a double. A number too small for one reads as 0.
std::optional<double> ReadNumber(std::string_view text);

/// The integer part of a number: the largest whole number not above it, so 7.9 gives 7 and -1.5
/// gives -2. This is also the "whole part, rounded down" of the test document and the reports.
double IntegerPart(double value);

/// The whole number nearest to a value; halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
double RoundToWhole(double value);

/// A whole number as the integer type, or nullopt when it does not fit (or is not finite).
template <std::integral Integer>
std::optional<Integer> WholeNumberAs(double whole) {
  // Both limits are powers of two, so they are exact as doubles, unlike the type's maximum.
  const double upper = std::ldexp(1.0, std::numeric_limits<Integer>::digits);
  const double lower = std::numeric_limits<Integer>::is_signed ? -upper : 0.0;
  if (!(whole >= lower && whole < upper)) return std::nullopt;
  return static_cast<Integer>(whole);
}

/// The integer part of the text read as a number, when it can be read and fits the type.
template <std::integral Integer = std::int64_t>
std::optional<Integer> ReadIntegerPart(std::string_view text) {
  const std::optional<double> number = ReadNumber(text);
  if (!number) return std::nullopt;
  return WholeNumberAs<Integer>(IntegerPart(*number));
}

/// The text read as a number and rounded to the nearest whole number (halves to even), when it
/// can be read and fits the type; a 16-bit field reads with ReadRounded<std::int16_t>.
template <std::integral Integer = std::int64_t>
std::optional<Integer> ReadRounded(std::string_view text) {
  const std::optional<double> number = ReadNumber(text);
  if (!number) return std::nullopt;
  return WholeNumberAs<Integer>(RoundToWhole(*number));
}

/// Writes a number as plain decimal text rounded to at most 15 significant digits: no exponent,
/// no trailing zeros, no decimal point for a whole number, and never "-0" ("7", "3.5", "0.3" for
/// 0.1 + 0.2, "10000000000000000" for 1e16). A value that is not finite gives empty text, which
/// callers that can produce one treat as a failed calculation.
std::string FormatNumber(double value);

}  // namespace orvane
