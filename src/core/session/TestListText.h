#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// One row of the test list: the test's identifier and its name.
struct TestListEntry {
  std::string id;
  std::string name;

  bool operator==(const TestListEntry&) const = default;
};

/// Reads the test list text: entries joined by "||", each an identifier, "|" and a name.
/// Empty entries are skipped, an entry without "|" has an empty name, parts after a second
/// "|" are ignored, and an identifier already listed (letter case ignored, as the list's row
/// keys are) is skipped.
std::vector<TestListEntry> ReadTestList(std::string_view text);

/// Writes the test list text ReadTestList reads: each entry as identifier, "|" and name (the
/// identifier alone when the name is empty), the entries joined by "||".
std::string WriteTestList(const std::vector<TestListEntry>& entries);

}  // namespace orvane
