/*
 * Keeps each report's list of changes free of repeats, and turns a list of reports into text
 * lines: one per report, then a tally. FormatItemReports puts every question report into exactly
 * one of three counts; the whole-test report gets a line but no count.
 */
#include "core/bankimport/ItemReport.h"

#include "core/util/TextUtil.h"

namespace orvane {

// A linear scan with exact string comparison, so a note added once per answer, such as dropped
// feedback, appears only once.
void ItemReport::Change(std::string change) {
  for (const std::string& known : changes) {
    if (known == change) return;
  }
  changes.push_back(std::move(change));
}

std::vector<std::string> FormatItemReports(const std::string& file,
                                           const std::vector<ItemReport>& reports) {
  std::vector<std::string> lines;
  std::size_t converted = 0, changed = 0, notConverted = 0;
  for (const ItemReport& report : reports) {
    std::string line = file + ": " + report.item + ": ";
    // The test's own line is no question, so it is not counted.
    if (report.wholeTest) {
      line += "converted with a change: " + Join(report.changes, "; ");
    } else if (!report.Converted()) {
      line += "not converted: " + report.notConverted;
      ++notConverted;
    } else if (!report.changes.empty()) {
      line += "converted with a change: " + Join(report.changes, "; ");
      ++changed;
    } else {
      line += "converted";
      ++converted;
    }
    lines.push_back(std::move(line));
  }
  // For example, two converted, one changed and one refused give "4 items: 2 converted, 1
  // converted with a change, 1 not converted".
  const std::size_t items = converted + changed + notConverted;
  lines.push_back(file + ": " + std::to_string(items) + (items == 1 ? " item: " : " items: ") +
                  std::to_string(converted) + " converted, " + std::to_string(changed) +
                  " converted with a change, " + std::to_string(notConverted) + " not converted");
  return lines;
}

}  // namespace orvane
