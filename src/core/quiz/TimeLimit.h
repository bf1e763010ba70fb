#pragma once

#include <string>

namespace orvane {

/// The text of a duration for the time-limit prompt: " 1 minute 30 seconds" for 90, " 1 minute"
/// for 60, " 45 seconds" for 45 and empty text for 0 or less. It starts with a space because the
/// prompt's lead-in ends without one; a count of one takes the singular.
std::string FormatTimeLimit(long long seconds);

/// The box shown before a time-limited test starts (and by the script action that sets a limit):
/// "This test has a time limit of" + FormatTimeLimit + ". Click 'Ok' to begin test."
std::string TimeLimitPrompt(long long seconds);

/// The box shown when the countdown reaches 0, before the test is scored.
inline constexpr const char* kTimeUpMessage =
    "Your time is up and your current answers will now be scored.";

}  // namespace orvane
