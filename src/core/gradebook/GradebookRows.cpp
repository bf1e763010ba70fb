/*
 * Turns a gradebook record into the text cells of a result row. A standard score gets a floored
 * percentage and the letter grade from Scores; a custom score is copied into the score cell as it
 * is.
 */
#include "core/gradebook/GradebookRows.h"

#include <cstdint>

#include "core/quiz/Scores.h"
#include "core/util/TextValues.h"

namespace orvane {
namespace {

std::optional<std::int64_t> FlooredPercent(std::string_view earnedText,
                                           std::string_view possibleText) {
  const std::optional<double> earned = ReadNumber(earnedText);
  const std::optional<double> possible = ReadNumber(possibleText);
  // A possible weight of 0 gives no percentage, so no division by zero takes place.
  if (!earned || !possible || *possible == 0) return std::nullopt;
  // For example, earned 7 and possible 9 give 77.77…, which is floored to 77.
  return WholeNumberAs<std::int64_t>(IntegerPart(100 * *earned / *possible));
}

}  // namespace

GradebookRow GradebookRowOf(const GradebookRecord& record) {
  GradebookRow row{"ID#" + record.id, record.userName, record.timestamp, record.test, "", "", ""};
  // A custom score leaves the percent and grade cells empty.
  if (!record.IsStandardScore()) {
    row.score = record.customScore;
    return row;
  }
  row.score = record.earned + "/" + record.possible;
  if (const std::optional<std::int64_t> percent = FlooredPercent(record.earned, record.possible)) {
    row.percent = std::to_string(*percent) + "%";
    row.grade = Scores::GradeForPercent(*percent);
  }
  return row;
}

std::string ResultsCaption(std::size_t recordCount) {
  return "Search Results: (" + std::to_string(recordCount) + " Records Found)";
}

std::optional<double> CellNumber(std::string_view cell) {
  // The cell is cut at the first "/" or "%", so "7/9" gives 7 and "77%" gives 77. With neither
  // character present, the whole cell is read.
  const std::size_t end = cell.find_first_of("/%");
  return ReadNumber(cell.substr(0, end));
}

}  // namespace orvane
