#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

/// The settings a test document's header line gives the test window. The values here are those of
/// a document without a header line: every setting false or 0. A header line first resets
/// TimeLimit to RandomizeQuestions to their header defaults (AllowPrevious and AllowSessions
/// true), so a later header line replaces an earlier one.
struct TestSettings {
  /// The test's name: the window title, quoted in the score summary.
  std::string caption = "(Test Name)";
  /// Test mode; carried, nothing depends on it.
  std::int32_t tMode = 0;
  /// Seconds; above 0 the test is timed.
  std::int16_t TimeLimit = 0;
  bool AllowPrevious = false;
  bool DisplayCorrectAnswer = false;
  /// Answered questions after which Next scores the test; the loader turns 0 into the count.
  std::int16_t MustAnswer = 0;
  bool AllowOnceOnly = false;
  bool AllowSessions = false;
  bool ShowReport = false;
  bool RandomizeQuestions = false;

  bool operator==(const TestSettings&) const = default;
};

/// Reads one header line, marker included ("{HEADER}|caption|mode|limit|..."): resets positions 3
/// to 11 to their defaults, then reads positions 1 to 11 each on its own. A field that is missing
/// or cannot be converted (an empty one cannot, except the caption) keeps its value.
void PhraseHeader(TestSettings& settings, std::string_view headers);

}  // namespace orvane
