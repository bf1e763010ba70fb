#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The custom-score field of an entry that was scored with the standard score.
inline constexpr const char* kStandardScoreMark = "UNUSED";

/// One gradebook entry as a search returns it: identifier, timestamp, user, test, weight earned,
/// weight possible and the custom score text (or `kStandardScoreMark`), joined by "|".
struct GradebookRecord {
  std::string id;
  std::string timestamp;
  std::string userName;
  std::string test;
  std::string earned;
  std::string possible;
  std::string customScore;

  bool IsStandardScore() const { return customScore == kStandardScoreMark; }
  bool operator==(const GradebookRecord&) const = default;
};

/// Missing fields read as empty; the custom score is the rest of the record, "|" and all.
GradebookRecord ReadGradebookRecord(std::string_view text);
std::string WriteGradebookRecord(const GradebookRecord& record);

/// A search's result: one record per line, lines ended by CR LF. No data is no record; a lone
/// LF also ends a line, and empty lines are skipped.
std::vector<GradebookRecord> ReadGradebookResults(std::string_view data);
std::string WriteGradebookResults(const std::vector<GradebookRecord>& records);

}  // namespace orvane
