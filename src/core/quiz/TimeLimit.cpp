/*
 * Words a duration for the time-limit prompt by splitting seconds into whole minutes and leftover
 * seconds.
 */
#include "core/quiz/TimeLimit.h"

namespace orvane {

namespace {

std::string Count(long long count, const std::string& unit) {
  return " " + std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

}  // namespace

std::string FormatTimeLimit(long long seconds) {
  long long minutes = 0;
  // For 125 this gives minutes 2 and seconds 5, which reads " 2 minutes 5 seconds". Zero or
  // negative input gives empty text.
  if (seconds >= 60) {
    minutes = seconds / 60;
    seconds %= 60;
  }
  std::string text;
  if (minutes > 0) text += Count(minutes, "minute");
  if (seconds > 0) text += Count(seconds, "second");
  return text;
}

std::string TimeLimitPrompt(long long seconds) {
  return "This test has a time limit of" + FormatTimeLimit(seconds) + ". Click 'Ok' to begin test.";
}

}  // namespace orvane
