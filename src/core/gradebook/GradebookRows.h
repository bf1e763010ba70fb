#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/gradebook/GradebookRecord.h"

namespace orvane {

/// One row of the search's result list, the texts of its cells.
struct GradebookRow {
  /// "ID#" + the record's identifier.
  std::string key;
  std::string userName;
  std::string timestamp;
  std::string test;
  /// "earned/possible" for a standard score, the custom score text otherwise.
  std::string score;
  /// The whole percentage followed by "%", or empty.
  std::string percent;
  std::string grade;

  bool operator==(const GradebookRow&) const = default;
};

/// The row of a record. A standard score's percentage is 100 x earned / possible rounded down
/// and its grade that percentage's letter; both stay empty when the weights cannot be read as
/// numbers (decimals are read) or the weight possible is 0. A custom score leaves them empty.
GradebookRow GradebookRowOf(const GradebookRecord& record);

/// "Search Results: (" + count + " Records Found)".
std::string ResultsCaption(std::size_t recordCount);

/// The number a "Score" or "%" cell sorts by: the number before its first "/" or its "%";
/// none for a cell that does not start with one.
std::optional<double> CellNumber(std::string_view cell);

}  // namespace orvane
