#pragma once

#include <string>
#include <vector>

namespace orvane {

/// What became of one question of another system's file. Nothing is left out without a line
/// here: an item is converted as it is, converted with the changes listed, or not converted for
/// the reason given.
struct ItemReport {
  /// The item as its author knows it: its position and title, "question 3 'Moodle activities'".
  std::string item;
  /// Each way the converted question differs from the item.
  std::vector<std::string> changes;
  /// Why the item is not in the test; empty when it is.
  std::string notConverted;
  /// The report is of the test as a whole (its points, its sections), not of a question.
  bool wholeTest = false;

  /// The report of the test as a whole.
  static ItemReport ForTheTest() { return {"the test", {}, {}, true}; }

  /// Adds a change once, however many of the item's parts it concerns.
  void Change(std::string change);
  bool Converted() const { return notConverted.empty(); }
};

/// One line per item ("converted", "converted with a change: ...", "not converted: ..."), then
/// one line that counts the questions among them, each line starting with `file` and ": ".
std::vector<std::string> FormatItemReports(const std::string& file,
                                           const std::vector<ItemReport>& reports);

}  // namespace orvane
