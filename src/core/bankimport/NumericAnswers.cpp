/*
 * Turns a numerical answer and its accepted range into the texts a typed answer must match. An
 * exact value stays as written. A range becomes each number in it at the answer's own decimal
 * places, with `change` saying what that list refuses. When the list would be too fine or too
 * long, `why` is set instead and `texts` stays empty.
 */
#include "core/bankimport/NumericAnswers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// A range that would yield more texts than this is refused with `why`.
constexpr int kMaxListed = 21;
constexpr int kMaxDecimals = 4;

// Counts in units of 10^-decimals: steps 45 with decimals 1 writes "4.5".
std::string Written(long long steps, int decimals) {
  const double value = static_cast<double>(steps) / std::pow(10.0, decimals);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Shown(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

NumericAnswers AcceptedNumbers(std::string_view value, double low, double high) {
  NumericAnswers answers;
  std::string written(value);
  while (!written.empty() && written.front() == ' ') written.erase(0, 1);
  while (!written.empty() && written.back() == ' ') written.pop_back();
  // An exact answer keeps its trimmed text and adds no change note.
  if (low == high) {
    answers.texts.push_back(written);
    return answers;
  }
  if (low > high) std::swap(low, high);
  const std::size_t dot = written.find('.');
  // Decimals are the characters after the dot: "5.25" gives 2 and "5" gives 0.
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(written.size() - dot - 1);
  if (decimals > kMaxDecimals) {
    answers.why = "its answer has more decimals than a list of typed answers can cover";
    return answers;
  }
  const double step = std::pow(10.0, -decimals);
  // For "5" with low 4 and high 6: step 1, first 4, last 6, giving texts "4", "5" and "6". The
  // 1e-9 nudge keeps a bound such as 4.3 / 0.1, which lands just off a whole number, from losing
  // or gaining a step.
  const auto first = static_cast<long long>(std::ceil(low / step - 1e-9));
  const auto last = static_cast<long long>(std::floor(high / step + 1e-9));
  if (last - first + 1 > kMaxListed) {
    answers.why = "its range " + Written(first, decimals) + " to " + Written(last, decimals) +
                  " holds more numbers than a typed answer can list";
    return answers;
  }
  for (long long steps = first; steps <= last; ++steps) {
    answers.texts.push_back(Written(steps, decimals));
  }
  std::string listed;
  for (std::size_t index = 0; index < answers.texts.size(); ++index) {
    // More than five texts are shown as the first, "..." and the last, so 4 to 10 lists "4, ...,
    // 10".
    if (answers.texts.size() > 5 && index > 0 && index + 1 < answers.texts.size()) {
      if (index == 1) listed += ", ...";
      continue;
    }
    listed += (index == 0 ? "" : ", ") + answers.texts[index];
  }
  // The range as the author gave it, beside what it becomes: with the answer's own decimals
  // some numbers of it can no longer be typed.
  answers.change = "the range " + Shown(low) + " to " + Shown(high) + " is accepted as the typed " +
                   (answers.texts.size() == 1 ? "answer " : "answers ") + listed +
                   ", in the answer's decimals; other numbers in it, such as " +
                   Written(first * 10 + 5, decimals + 1) + ", are refused";
  return answers;
}

}  // namespace orvane
