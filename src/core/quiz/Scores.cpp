/*
 * Derives percentages and letter grades from the stored tallies. Both percentages share one
 * floored division, which gives no value when the divisor is zero.
 */
#include "core/quiz/Scores.h"

namespace orvane {

namespace {

// Whole part rounded down, also for negative quotients (C++ division rounds toward zero).
std::optional<std::int64_t> FlooredPercent(std::int64_t part, std::int64_t whole) {
  if (whole == 0) return std::nullopt;
  const std::int64_t numerator = 100 * part;
  std::int64_t quotient = numerator / whole;
  // With part -3 and whole 8, -300 / 8 truncates to -37; the remainder is nonzero and the signs
  // differ, so the quotient becomes -38.
  if ((numerator % whole != 0) && ((numerator < 0) != (whole < 0))) --quotient;
  return quotient;
}

}  // namespace

std::optional<std::int64_t> Scores::Percentage() const {
  return FlooredPercent(m_correctAnswers, m_totalQuestions);
}

std::optional<std::int64_t> Scores::WeightPercent() const {
  return FlooredPercent(m_weightCorrect, m_weightTotal);
}

std::optional<std::string> Scores::Grade() const {
  const auto percent = WeightPercent();
  if (!percent) return std::nullopt;
  return GradeForPercent(*percent);
}

std::string Scores::GradeForPercent(std::int64_t percent) {
  if (percent == 100) return "A+";
  if (percent >= 90) return "A";
  if (percent >= 80) return "B";
  if (percent >= 70) return "C";
  if (percent >= 60) return "D";
  return "F";
}

}  // namespace orvane
