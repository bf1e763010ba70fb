/*
 * Checks FormatTimeLimit and TimeLimitPrompt, which turn a number of seconds into the text of the
 * time-limit prompt.
 */
#include "core/quiz/TimeLimit.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TimeLimitTest, FormatsMinutesAndSecondsWithALeadingSpaceAndTheSingularForOne) {
  // A nonpositive limit gives empty text. Minutes are never turned into hours, so 3600 stays 60
  // minutes, and 119 gives 1 minute 59 seconds.
  const std::pair<long long, const char*> rows[] = {{90, " 1 minute 30 seconds"},
                                                    {60, " 1 minute"},
                                                    {45, " 45 seconds"},
                                                    {3600, " 60 minutes"},
                                                    {1, " 1 second"},
                                                    {61, " 1 minute 1 second"},
                                                    {0, ""},
                                                    {-30, ""},
                                                    {119, " 1 minute 59 seconds"},
                                                    {120, " 2 minutes"}};
  for (const auto& [seconds, text] : rows) EXPECT_EQ(FormatTimeLimit(seconds), text) << seconds;
}

TEST(TimeLimitTest, PromptJoinsTheLeadInAndTheDuration) {
  // The duration's own leading space separates it from the lead-in.
  EXPECT_EQ(TimeLimitPrompt(3600),
            "This test has a time limit of 60 minutes. Click 'Ok' to begin test.");
}

}  // namespace
}  // namespace orvane
