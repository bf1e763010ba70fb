#pragma once

#include "core/transport/Commands.h"

#include "core/quiz/Scores.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// What ending a test sends and shows, worked out from its final scores.
struct ScoreOutcome {
  /// False when nothing was answered (WeightTotal 0): show text in a box, send no score, show no
  /// report.
  bool scored = false;
  /// "TestScore" or "TestScoreCustom", sent with the TestID as parameter; empty when not scored.
  std::string command;
  /// The score message's data.
  std::string data;
  /// The report summary, or the not-scored message.
  std::string text;
};

/// The outcome of scoring a test named caption. With useStandardScore the weighted score is sent
/// and summarised; otherwise the script's customScore is. A survey the user answered (a test of
/// survey questions only) has nothing to score: its answers reached the server as progress, so
/// the user is thanked instead of being told that nothing was answered.
ScoreOutcome ScoreOutcomeFor(std::string_view caption, const Scores& scores, bool useStandardScore,
                             std::string_view customScore, bool answeredSurvey = false);

/// "Results for test <caption>." CR LF "Questions: c / t Correct." CR LF "Weighted Total: wc / wt"
/// CR LF "Percentage: p%  Grade: g". Needs WeightTotal above or below 0.
std::string StandardSummary(std::string_view caption, const Scores& scores);
/// The same first two lines, then "Score: " and the custom score.
std::string CustomSummary(std::string_view caption, const Scores& scores,
                          std::string_view customScore);
/// "Results for test <caption>." CR LF "Test not scored since no questions were answered!"
std::string NotScoredMessage(std::string_view caption);

/// "Thank you for completing <caption>. Your answers have been recorded."
std::string SurveyThanksMessage(std::string_view caption);

/// The data of "TestScore": WeightCorrect "/" WeightTotal.
std::string TestScoreData(const Scores& scores);

/// A "TestScore" data as the server reads it.
struct WeightedScore {
  std::int64_t weightCorrect = 0;
  std::int64_t weightTotal = 0;
  bool operator==(const WeightedScore&) const = default;
};
/// Reads "wc/wt", two decimal integers; nullopt for anything else.
std::optional<WeightedScore> ParseTestScoreData(std::string_view data);

}  // namespace orvane
