#include "core/quiz/TimeLimit.h"

namespace orvane {

std::string FormatTimeLimit(long long seconds) {
  long long minutes = 0;
  if (seconds >= 60) {
    minutes = seconds / 60;
    seconds %= 60;
  }
  std::string text;
  if (minutes > 0) text += " " + std::to_string(minutes) + " minutes";
  if (seconds > 0) text += " " + std::to_string(seconds) + " seconds";
  return text;
}

std::string TimeLimitPrompt(long long seconds) {
  return "This test has a time limit of" + FormatTimeLimit(seconds) + ". Click 'Ok' to begin test.";
}

}  // namespace orvane
