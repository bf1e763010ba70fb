/*
 * Checks ScoreOutcomeFor, which decides whether a finished test is scored and returns the command
 * and data to send along with the results text. It also checks the TestScore data format, which
 * writes a weighted score as earned/total and reads it back.
 */
#include "core/quiz/ScoreSummary.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

Scores MakeScores(std::int64_t correct, std::int64_t total, std::int64_t weightCorrect,
                  std::int64_t weightTotal) {
  Scores scores;
  scores.SetCorrectAnswers(correct);
  scores.SetTotalQuestions(total);
  scores.SetWeightCorrect(weightCorrect);
  scores.SetWeightTotal(weightTotal);
  return scores;
}

TEST(ScoreSummaryTest, StandardScoreSendsTheWeightedScoreAndSummarisesIt) {
  const ScoreOutcome outcome = ScoreOutcomeFor("Algebra", MakeScores(3, 4, 9, 10), true, "");
  EXPECT_TRUE(outcome.scored);
  EXPECT_EQ(outcome.command, "TestScore");
  // Standard scoring sends the weighted points; 9 of 10 is 90%, which grades A.
  EXPECT_EQ(outcome.data, "9/10");
  EXPECT_EQ(outcome.text,
            "Results for test Algebra.\r\nQuestions: 3 / 4 Correct.\r\nWeighted Total: 9 / 10\r\n"
            "Percentage: 90%  Grade: A");
}

TEST(ScoreSummaryTest, CustomScoreSendsTheScriptsValue) {
  // With the standard score off, the script's value is sent as it is and replaces the weighted
  // lines in the text.
  const ScoreOutcome outcome = ScoreOutcomeFor("Quiz", MakeScores(1, 2, 1, 2), false, "Level 3");
  EXPECT_TRUE(outcome.scored);
  EXPECT_EQ(outcome.command, "TestScoreCustom");
  EXPECT_EQ(outcome.data, "Level 3");
  EXPECT_EQ(outcome.text, "Results for test Quiz.\r\nQuestions: 1 / 2 Correct.\r\nScore: Level 3");
}

TEST(ScoreSummaryTest, NothingAnsweredIsNotScoredWhicheverScoreIsUsed) {
  for (const bool useStandardScore : {true, false}) {
    // Correct answers without weight (an unanswered check-all question) still count as nothing.
    const ScoreOutcome outcome =
        ScoreOutcomeFor("Quiz", MakeScores(1, 0, 1, 0), useStandardScore, "7");
    EXPECT_FALSE(outcome.scored);
    EXPECT_TRUE(outcome.command.empty());
    EXPECT_EQ(outcome.text,
              "Results for test Quiz.\r\nTest not scored since no questions were answered!");
  }
}

TEST(ScoreSummaryTest, AnAnsweredSurveyThanksInsteadOfScoring) {
  // The fifth argument marks a survey: even with empty scores it thanks the taker and sends
  // nothing.
  const ScoreOutcome outcome = ScoreOutcomeFor("Course feedback", Scores(), true, "", true);
  EXPECT_FALSE(outcome.scored);
  EXPECT_TRUE(outcome.command.empty());
  EXPECT_EQ(outcome.text,
            "Thank you for completing Course feedback. Your answers have been recorded.");
}

TEST(ScoreSummaryTest, TestScoreDataReadsOnlyTwoWholeNumbers) {
  EXPECT_EQ(ParseTestScoreData(TestScoreData(MakeScores(0, 0, -3, 10))), (WeightedScore{-3, 10}));
  // The round trip keeps a negative earned value; anything other than two plain integers around
  // one slash, with no spaces or decimals, yields no value.
  for (const char* bad : {"", "9", "9/", "/10", "a/b", "9/10/1", " 9/10", "9.5/10"}) {
    EXPECT_FALSE(ParseTestScoreData(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace orvane
