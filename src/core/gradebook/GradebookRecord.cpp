/*
 * Converts gradebook records to and from "|"-separated text, and search results to and from lines
 * of such records. The results functions call the single-record functions once per line.
 */
#include "core/gradebook/GradebookRecord.h"

#include "core/util/FieldRecord.h"

namespace orvane {

GradebookRecord ReadGradebookRecord(std::string_view text) {
  // Seven fields are requested, so missing trailing fields arrive empty and the last one takes the
  // rest of the line.
  std::vector<std::string> fields = ReadFields(text, "|", 7);
  return GradebookRecord{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                         std::move(fields[3]), std::move(fields[4]), std::move(fields[5]),
                         std::move(fields[6])};
}

std::string WriteGradebookRecord(const GradebookRecord& record) {
  return WriteFields({record.id, record.timestamp, record.userName, record.test, record.earned,
                      record.possible, record.customScore},
                     "|");
}

std::vector<GradebookRecord> ReadGradebookResults(std::string_view data) {
  std::vector<GradebookRecord> records;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    std::string_view line = data.substr(start, end - start);
    // A CR before the LF is dropped, so lines ended by CR LF and lines ended by LF alone read the
    // same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An empty line gives no record.
    if (!line.empty()) records.push_back(ReadGradebookRecord(line));
    start = end + 1;
  }
  return records;
}

std::string WriteGradebookResults(const std::vector<GradebookRecord>& records) {
  std::string data;
  for (const GradebookRecord& record : records) {
    // CR LF goes between records but not after the last one, so two records give "r1\r\nr2" and no
    // records give "".
    if (!data.empty()) data += "\r\n";
    data += WriteGradebookRecord(record);
  }
  return data;
}

}  // namespace orvane
