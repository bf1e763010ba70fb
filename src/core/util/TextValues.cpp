/*
 * Reads and writes the numbers and truth values found in texts. ReadNumber trims blanks, lets
 * ExamineNumber check the decimal shape and note the sign and the power of the first significant
 * digit, and only then converts with from_chars. That power decides whether an out-of-range result
 * is too large, and refused, or too small, and read as zero. ReadTruth tries the two words before
 * it falls back on ReadNumber, and FormatNumber goes the other way, turning fifteen scientific
 * digits from to_chars into plain decimal text.
 */
#include "core/util/TextValues.h"

#include <array>
#include <charconv>
#include <system_error>

namespace orvane {
namespace {

// Only spaces and tabs are blanks. An empty or all-blank text gives an empty view, which
// ExamineNumber then refuses, and "  12 " gives "12".
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// lowerWord must already be lower case: only the text's ASCII capitals are lowered, so "TRUE"
// matches "true" while a letter above ASCII is compared as it stands.
bool EqualsAsciiIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The shape of a decimal number, checked before conversion so that the converter's own
// extensions (infinity, NaN, hexadecimal) never slip through.
struct NumberShape {
  bool valid = false;
  bool negative = false;
  // Power of ten of the first significant digit, or nothing when every digit is 0.
  std::optional<long long> leadingPower;
};

// Walks an optional sign, mantissa digits with at most one point, then an optional exponent. The
// walk must end exactly at the text's end, so a second point or any other character makes the
// shape invalid.
NumberShape ExamineNumber(std::string_view body) {
  NumberShape shape;
  std::size_t position = 0;
  if (position < body.size() && (body[position] == '+' || body[position] == '-')) {
    shape.negative = body[position] == '-';
    ++position;
  }
  long long digitsBeforePoint = 0;
  long long firstSignificant = -1;  // index among all mantissa digits
  long long mantissaDigits = 0;
  bool seenPoint = false;
  for (; position < body.size(); ++position) {
    const char c = body[position];
    if (IsDigit(c)) {
      if (c != '0' && firstSignificant < 0) firstSignificant = mantissaDigits;
      ++mantissaDigits;
      if (!seenPoint) ++digitsBeforePoint;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  // A lone sign or point, or a text such as "e5", has no mantissa digits and is refused here.
  if (mantissaDigits == 0) return shape;
  long long exponent = 0;
  if (position < body.size() && (body[position] == 'e' || body[position] == 'E')) {
    ++position;
    bool negativeExponent = false;
    if (position < body.size() && (body[position] == '+' || body[position] == '-')) {
      negativeExponent = body[position] == '-';
      ++position;
    }
    // An "e" or "e-" with nothing after it is refused here; a non-digit after it is caught by the
    // end check below.
    if (position == body.size()) return shape;
    for (; position < body.size() && IsDigit(body[position]); ++position) {
      // Saturate: an exponent this large is out of any double's range either way.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[position] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (position != body.size()) return shape;
  shape.valid = true;
  // For "0.0125e3": digitsBeforePoint is 1, firstSignificant is 2 (the "1" is the third mantissa
  // digit) and exponent is 3, so the power is 1 - 1 - 2 + 3 = 1, matching 12.5, which starts in
  // the tens.
  if (firstSignificant >= 0)
    shape.leadingPower = digitsBeforePoint - 1 - firstSignificant + exponent;
  return shape;
}

}  // namespace

// A number decides by whether it is zero: "0.0" and "-0" are false, and so is "1e-400", which
// reads as 0, while "2" is true.
std::optional<bool> ReadTruth(std::string_view text) {
  const std::string_view word = TrimBlanks(text);
  if (EqualsAsciiIgnoringCase(word, "true")) return true;
  if (EqualsAsciiIgnoringCase(word, "false")) return false;
  const std::optional<double> number = ReadNumber(word);
  if (!number) return std::nullopt;
  return *number != 0.0;
}

std::string TruthText(bool value) {
  return value ? "True" : "False";
}

std::optional<double> ReadNumber(std::string_view text) {
  std::string_view body = TrimBlanks(text);
  const NumberShape shape = ExamineNumber(body);
  if (!shape.valid) return std::nullopt;
  // The converter takes "-" but not "+".
  if (body.front() == '+') body.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  // Both overflow and underflow come back as out of range, and the leading power tells them apart:
  // "1e400" has power 400 and is refused, while "-1e-400" has power -400 and reads as -0.0.
  if (error == std::errc::result_out_of_range) {
    if (shape.leadingPower && *shape.leadingPower > 0) return std::nullopt;
    return shape.negative ? -0.0 : 0.0;
  }
  if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return value;
}

double IntegerPart(double value) {
  return std::floor(value);
}

double RoundToWhole(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  // For -2.5, below is -3 and fraction is 0.5, a tie; fmod(-3, 2) is -1, not 0, so the result is
  // -2, the even neighbour.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// For 0.1 + 0.2, to_chars writes "3.00000000000000e-01"; the digits trim to "3" with exponent -1,
// and the result is "0.3".
std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return {};
  // Fifteen significant digits, rounded once by the converter: "d.dddddddddddddde+XX".
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::scientific, 14);
  if (error != std::errc()) return {};
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t exponentMark = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, exponentMark)) {
    if (IsDigit(c)) digits.push_back(c);
  }
  const std::size_t lastSignificant = digits.find_last_not_of('0');
  // All-zero digits, from 0.0 or -0.0, return "0" before any sign is added, so "-0" never appears.
  if (lastSignificant == std::string::npos) return "0";
  digits.erase(lastSignificant + 1);
  int exponent = 0;
  std::string_view exponentText = scientific.substr(exponentMark + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  // The digit loop skipped to_chars's own minus sign, so the sign is written here, once.
  std::string result = value < 0 ? "-" : "";
  const auto digitCount = static_cast<int>(digits.size());
  // For 1.25e-3 the digits are "125" and the exponent is -3, which gives "0.", two zeros, then
  // "125": "0.00125".
  if (exponent < 0) {
    result += "0.";
    result.append(static_cast<std::size_t>(-exponent - 1), '0');
    result += digits;
  } else if (exponent >= digitCount - 1) {
    result += digits;
    result.append(static_cast<std::size_t>(exponent - (digitCount - 1)), '0');
  } else {
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    result += digits.substr(0, wholeDigits);
    result += '.';
    result += digits.substr(wholeDigits);
  }
  return result;
}

}  // namespace orvane
