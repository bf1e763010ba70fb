/*
 * Converts a TestState to the "TestState" parameter text and back. Param writes a fixed prefix and
 * the position. Parse accepts the exact "Viewing Score" text or one of the three prefixes followed
 * by a decimal position.
 */
#include "core/quiz/TestState.h"

#include "core/quiz/DecimalText.h"

namespace orvane {

namespace {

constexpr std::string_view kCorrect = "Correct #";
constexpr std::string_view kIncorrect = "Incorrect #";
constexpr std::string_view kSkipped = "Skipped #";
constexpr std::string_view kViewingScore = "Viewing Score";

}  // namespace

TestState TestState::Checked(bool correct, long long position) {
  return TestState{correct ? Kind::Correct : Kind::Incorrect, position};
}

std::string TestState::Param() const {
  switch (kind) {
    case Kind::Correct:
      return std::string(kCorrect) + std::to_string(position);
    case Kind::Incorrect:
      return std::string(kIncorrect) + std::to_string(position);
    case Kind::Skipped:
      return std::string(kSkipped) + std::to_string(position);
    case Kind::ViewingScore:
      break;
  }
  // Reached for ViewingScore, and also for any kind value outside the four enumerators.
  return std::string(kViewingScore);
}

std::optional<TestState> TestState::Parse(std::string_view param) {
  if (param == kViewingScore) return ViewingScore();
  for (const auto& [prefix, kind] :
       {std::pair{kCorrect, Kind::Correct}, std::pair{kIncorrect, Kind::Incorrect},
        std::pair{kSkipped, Kind::Skipped}}) {
    // The three prefixes start differently, so at most one can match.
    if (!param.starts_with(prefix)) continue;
    const std::optional<long long> position = ReadDecimal(param.substr(prefix.size()));
    // "Correct #12" gives position 12, while "Correct #x" yields nullopt rather than trying the
    // other prefixes.
    if (!position) return std::nullopt;
    return TestState{kind, *position};
  }
  return std::nullopt;
}

}  // namespace orvane
