#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

/// An exact share of a question's points: other systems give credit as percentages (33.33333 %)
/// and grades with decimals, while a test document counts whole points, so credit is kept exact
/// until the document is written and every share can be made whole at once.
struct Fraction {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;

  static Fraction Whole(std::int64_t value) { return {value, 1}; }
  /// The nearest fraction with a denominator up to 1000 to a decimal text ("0.5", "33.33333",
  /// "-100"), or none when the text is not a number or lies beyond a million.
  static std::optional<Fraction> FromDecimal(std::string_view text);

  Fraction operator*(Fraction other) const;
  Fraction operator+(Fraction other) const;
  bool operator==(const Fraction&) const = default;
  bool IsWhole() const { return denominator == 1; }
  bool IsPositive() const { return numerator > 0; }
  bool IsNegative() const { return numerator < 0; }
  /// The value rounded to the nearest whole number.
  std::int64_t Rounded() const;
};

/// The least common multiple of two positive numbers.
std::int64_t LeastCommonMultiple(std::int64_t a, std::int64_t b);

}  // namespace orvane
