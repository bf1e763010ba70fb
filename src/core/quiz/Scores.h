#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

/// The tallies of one scoring of a question set. Weights and points may be negative (answer keys
/// can take points away), so every tally is a signed number.
class Scores {
 public:
  std::int64_t CorrectAnswers() const { return m_correctAnswers; }
  std::int64_t WrongAnswers() const { return m_wrongAnswers; }
  /// Number of answered, non-survey questions.
  std::int64_t TotalQuestions() const { return m_totalQuestions; }
  /// Sum of the weights of the answered, non-survey questions.
  std::int64_t WeightTotal() const { return m_weightTotal; }
  /// Sum of what the correct questions earned.
  std::int64_t WeightCorrect() const { return m_weightCorrect; }

  void SetCorrectAnswers(std::int64_t value) { m_correctAnswers = value; }
  void SetWrongAnswers(std::int64_t value) { m_wrongAnswers = value; }
  void SetTotalQuestions(std::int64_t value) { m_totalQuestions = value; }
  void SetWeightTotal(std::int64_t value) { m_weightTotal = value; }
  void SetWeightCorrect(std::int64_t value) { m_weightCorrect = value; }

  /// 100 x CorrectAnswers / TotalQuestions rounded down; no value while TotalQuestions is 0.
  std::optional<std::int64_t> Percentage() const;
  /// 100 x WeightCorrect / WeightTotal rounded down; no value while WeightTotal is 0.
  std::optional<std::int64_t> WeightPercent() const;
  /// The letter grade of WeightPercent; no value while WeightTotal is 0.
  std::optional<std::string> Grade() const;

  /// The letter grade of a whole percentage: exactly 100 is "A+", 90 and up "A" (so a
  /// percentage above 100 is an "A"), 80 "B", 70 "C", 60 "D", anything lower "F".
  static std::string GradeForPercent(std::int64_t percent);

  bool operator==(const Scores&) const = default;

 private:
  std::int64_t m_correctAnswers = 0;
  std::int64_t m_wrongAnswers = 0;
  std::int64_t m_totalQuestions = 0;
  std::int64_t m_weightTotal = 0;
  std::int64_t m_weightCorrect = 0;
};

}  // namespace orvane
