/*
 * Checks the values Scores derives: the question percentage, the weighted percentage and the
 * letter grade taken from the weighted percentage. Each has no value when its divisor is zero.
 */
#include "core/quiz/Scores.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct GradeRow {
  std::int64_t weightCorrect;
  std::int64_t weightTotal;
  std::int64_t percent;
  const char* grade;
};

class GradeTest : public testing::TestWithParam<GradeRow> {};

TEST_P(GradeTest, GradesTheRoundedDownWeightedPercentage) {
  const GradeRow& row = GetParam();
  Scores scores;
  scores.SetWeightCorrect(row.weightCorrect);
  scores.SetWeightTotal(row.weightTotal);
  EXPECT_EQ(scores.WeightPercent(), row.percent);
  EXPECT_EQ(scores.Grade(), row.grade);
}

// 199/200 is 99.5, floored to 99 and still an A; 159/200 gives 79, a C and not a B. A+ needs
// exactly 100, while 110 grades A. -1/3 is -33.3, and -34 shows the rounding goes down, not toward
// zero.
INSTANTIATE_TEST_SUITE_P(Thresholds, GradeTest,
                         testing::Values(GradeRow{10, 10, 100, "A+"}, GradeRow{9, 10, 90, "A"},
                                         GradeRow{199, 200, 99, "A"}, GradeRow{8, 10, 80, "B"},
                                         GradeRow{159, 200, 79, "C"}, GradeRow{7, 10, 70, "C"},
                                         GradeRow{6, 10, 60, "D"}, GradeRow{119, 200, 59, "F"},
                                         GradeRow{5, 10, 50, "F"}, GradeRow{0, 10, 0, "F"},
                                         // Earned points can exceed or fall below the total.
                                         GradeRow{11, 10, 110, "A"}, GradeRow{-1, 10, -10, "F"},
                                         GradeRow{-1, 3, -34, "F"}));

// Both totals stay zero, so nothing is divided and none of the three values exists despite the
// nonzero earned counts.
TEST(ScoresTest, DerivedValuesHaveNoValueWithoutADivisor) {
  Scores scores;
  scores.SetCorrectAnswers(3);
  scores.SetWeightCorrect(2);
  EXPECT_FALSE(scores.Percentage().has_value());
  EXPECT_FALSE(scores.WeightPercent().has_value());
  EXPECT_FALSE(scores.Grade().has_value());
}

TEST(ScoresTest, PercentageCountsQuestionsNotWeights) {
  Scores scores;
  scores.SetCorrectAnswers(2);
  scores.SetTotalQuestions(3);
  scores.SetWeightCorrect(1);
  scores.SetWeightTotal(4);
  // 2 of 3 questions is 66.7, floored to 66, while the weights give 1 of 4, which is 25.
  EXPECT_EQ(scores.Percentage(), 66);
  EXPECT_EQ(scores.WeightPercent(), 25);
}

}  // namespace
}  // namespace orvane
