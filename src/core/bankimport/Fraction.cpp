/*
 * Exact fractions for question credit. FromDecimal turns a decimal text into the nearest fraction
 * whose denominator is at most 1000, using continued-fraction convergents. Every product and sum
 * passes through Reduced, which keeps lowest terms with a positive denominator. Because of that,
 * the memberwise operator== compares values: 2/4 and -1/-2 both become 1/2.
 */
#include "core/bankimport/Fraction.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

namespace orvane {
namespace {

// The sign is moved onto the numerator. std::gcd works on absolute values, so -2/4 becomes -1/2,
// and any zero becomes 0/1 because gcd(0, d) is d.
Fraction Reduced(std::int64_t numerator, std::int64_t denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const std::int64_t divisor = std::gcd(numerator, denominator);
  return divisor > 1 ? Fraction{numerator / divisor, denominator / divisor}
                     : Fraction{numerator, denominator};
}

}  // namespace

std::optional<Fraction> Fraction::FromDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number. Values beyond a million are rejected, which keeps later
  // products of numerators and denominators small.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > 1e6) {
    return std::nullopt;
  }
  // The continued fraction's convergents are the best approximations; the first that lies
  // within a few millionths is what the author meant (33.33333 % is a third).
  const double tolerance = 5e-6 * std::max(1.0, std::fabs(value));
  // The convergent recurrence starts from h(-1) = 1, h(0) = floor(value), k(-1) = 0, k(0) = 1. For
  // "-0.5": floor is -1 and the rest is 0.5, so the term is 2, giving (2 * -1 + 1) / 2 = -1/2.
  std::int64_t previousNumerator = 1, numerator = static_cast<std::int64_t>(std::floor(value));
  std::int64_t previousDenominator = 0, denominator = 1;
  double rest = value - std::floor(value);
  while (std::fabs(value - static_cast<double>(numerator) / static_cast<double>(denominator)) >
             tolerance &&
         rest > 1e-12) {
    const double inverse = 1.0 / rest;
    const auto term = static_cast<std::int64_t>(std::floor(inverse));
    rest = inverse - std::floor(inverse);
    const std::int64_t nextDenominator = term * denominator + previousDenominator;
    // A convergent whose denominator would pass 1000 is not taken, so the last one kept is
    // returned.
    if (nextDenominator > 1000) break;
    const std::int64_t nextNumerator = term * numerator + previousNumerator;
    previousNumerator = numerator;
    previousDenominator = denominator;
    numerator = nextNumerator;
    denominator = nextDenominator;
  }
  // For "0.3333333": term 3 gives 1/3, which lies within the tolerance, so the result is 1/3.
  return Reduced(numerator, denominator);
}

Fraction Fraction::operator*(Fraction other) const {
  return Reduced(numerator * other.numerator, denominator * other.denominator);
}

Fraction Fraction::operator+(Fraction other) const {
  return Reduced(numerator * other.denominator + other.numerator * denominator,
                 denominator * other.denominator);
}

std::int64_t Fraction::Rounded() const {
  // std::llround rounds halves away from zero: 5/2 gives 3, and -5/2 gives -3.
  return static_cast<std::int64_t>(
      std::llround(static_cast<double>(numerator) / static_cast<double>(denominator)));
}

std::int64_t LeastCommonMultiple(std::int64_t a, std::int64_t b) {
  return std::lcm(a, b);
}

}  // namespace orvane
