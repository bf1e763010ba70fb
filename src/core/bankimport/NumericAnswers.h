#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The typed answers that stand for a numerical answer, or none with `why` saying why no list
/// of them can. A typed answer must equal an accepted text, so an exact number is itself, and a
/// number with a tolerance becomes every number of the range written with the answer's own
/// decimals (5 with a tolerance of 1 accepts "4", "5" and "6"); `change` then says what the list
/// refuses that the range accepted.
struct NumericAnswers {
  std::vector<std::string> texts;
  std::string change;
  std::string why;
};

/// `value` as the author wrote it; `low` and `high` bound the accepted range (both equal to the
/// value for an exact answer).
NumericAnswers AcceptedNumbers(std::string_view value, double low, double high);

}  // namespace orvane
