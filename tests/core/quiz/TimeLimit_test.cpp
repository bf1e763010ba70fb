#include "core/quiz/TimeLimit.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TimeLimitTest, FormatsMinutesAndSecondsWithALeadingSpace) {
  const std::pair<long long, const char*> rows[] = {{90, " 1 minutes 30 seconds"},
                                                    {60, " 1 minutes"},
                                                    {45, " 45 seconds"},
                                                    {3600, " 60 minutes"},
                                                    {1, " 1 seconds"},
                                                    {0, ""},
                                                    {-30, ""},
                                                    {119, " 1 minutes 59 seconds"}};
  for (const auto& [seconds, text] : rows) EXPECT_EQ(FormatTimeLimit(seconds), text) << seconds;
}

TEST(TimeLimitTest, PromptJoinsTheLeadInAndTheDuration) {
  EXPECT_EQ(TimeLimitPrompt(3600),
            "This test has a time limit of 60 minutes. Click 'Ok' to begin test.");
}

}  // namespace
}  // namespace orvane
