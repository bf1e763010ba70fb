#pragma once

#include "core/transport/Commands.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// What the user just did, as the parameter of "TestState" tells the server: "Correct #3" or
/// "Incorrect #3" after an answer at position 3 is checked, "Skipped #3" after Skip, and
/// "Viewing Score" when the test is scored. The data is empty.
struct TestState {
  enum class Kind { Correct, Incorrect, Skipped, ViewingScore };

  Kind kind = Kind::ViewingScore;
  /// The 1-based position (CurQuestion); not part of "Viewing Score".
  long long position = 0;

  /// The state after an answer check.
  static TestState Checked(bool correct, long long position);
  static TestState Skip(long long position) { return TestState{Kind::Skipped, position}; }
  static TestState ViewingScore() { return TestState{Kind::ViewingScore, 0}; }

  /// The message parameter.
  std::string Param() const;
  /// Reads a parameter written by Param; nullopt for any other text.
  static std::optional<TestState> Parse(std::string_view param);

  bool operator==(const TestState&) const = default;
};

}  // namespace orvane
