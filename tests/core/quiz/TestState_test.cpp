/*
 * Checks that TestState values and their Param() texts map both ways through Parse.
 */
#include "core/quiz/TestState.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TestStateTest, ParametersRoundTrip) {
  const std::pair<TestState, const char*> rows[] = {
      {TestState::Checked(true, 3), "Correct #3"},
      {TestState::Checked(false, 12), "Incorrect #12"},
      {TestState::Skip(1), "Skipped #1"},
      {TestState::ViewingScore(), "Viewing Score"},
  };
  for (const auto& [state, param] : rows) {
    EXPECT_EQ(state.Param(), param);
    EXPECT_EQ(TestState::Parse(param), state) << param;
  }
}

TEST(TestStateTest, OtherParametersAreRejected) {
  // Parse matches the exact case and spacing and takes only a whole number after "#". Anything
  // else yields no value.
  for (const char* bad : {"", "Correct #", "Correct #x", "correct #3", "Correct 3", "Skipped #3 ",
                          "Viewing score", "Incorrect #3.5"}) {
    EXPECT_FALSE(TestState::Parse(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace orvane
