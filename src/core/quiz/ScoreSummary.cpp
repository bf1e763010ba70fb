/*
 * Decides what ending a test shows and sends, and formats the summary texts and the TestScore data
 * from a Scores tally. ScoreOutcomeFor picks the case and calls the other builders.
 * ParseTestScoreData reads the data back as the server does, so TestScoreData and the parser must
 * keep the same "wc/wt" form.
 */
#include "core/quiz/ScoreSummary.h"

#include "core/quiz/DecimalText.h"

namespace orvane {

namespace {

std::string Heading(std::string_view caption, const Scores& scores) {
  return "Results for test " + std::string(caption) +
         ".\r\nQuestions: " + std::to_string(scores.CorrectAnswers()) + " / " +
         std::to_string(scores.TotalQuestions()) + " Correct.\r\n";
}

}  // namespace

ScoreOutcome ScoreOutcomeFor(std::string_view caption, const Scores& scores, bool useStandardScore,
                             std::string_view customScore, bool answeredSurvey) {
  // A zero weight total means nothing scorable was answered, or the answered weights cancel out;
  // either way no command or data is sent, only a box text.
  if (scores.WeightTotal() == 0) {
    return ScoreOutcome{false, "", "",
                        answeredSurvey ? SurveyThanksMessage(caption) : NotScoredMessage(caption)};
  }
  if (useStandardScore) {
    return ScoreOutcome{true, kTestScoreCommand, TestScoreData(scores),
                        StandardSummary(caption, scores)};
  }
  return ScoreOutcome{true, kTestScoreCustomCommand, std::string(customScore),
                      CustomSummary(caption, scores, customScore)};
}

std::string StandardSummary(std::string_view caption, const Scores& scores) {
  // WeightPercent is empty only at a zero total, which ScoreOutcomeFor rules out before this call,
  // so the 0 and empty-grade fallbacks do not show on that path.
  return Heading(caption, scores) + "Weighted Total: " + std::to_string(scores.WeightCorrect()) +
         " / " + std::to_string(scores.WeightTotal()) +
         "\r\nPercentage: " + std::to_string(scores.WeightPercent().value_or(0)) +
         "%  Grade: " + scores.Grade().value_or("");
}

std::string CustomSummary(std::string_view caption, const Scores& scores,
                          std::string_view customScore) {
  return Heading(caption, scores) + "Score: " + std::string(customScore);
}

std::string NotScoredMessage(std::string_view caption) {
  return "Results for test " + std::string(caption) +
         ".\r\nTest not scored since no questions were answered!";
}

std::string SurveyThanksMessage(std::string_view caption) {
  return "Thank you for completing " + std::string(caption) + ". Your answers have been recorded.";
}

std::string TestScoreData(const Scores& scores) {
  return std::to_string(scores.WeightCorrect()) + "/" + std::to_string(scores.WeightTotal());
}

std::optional<WeightedScore> ParseTestScoreData(std::string_view data) {
  // The text splits at its first slash, and each side must read as a decimal for a result.
  const std::size_t slash = data.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<long long> correct = ReadDecimal(data.substr(0, slash));
  const std::optional<long long> total = ReadDecimal(data.substr(slash + 1));
  if (!correct || !total) return std::nullopt;
  return WeightedScore{*correct, *total};
}

}  // namespace orvane
