#include "core/session/TestListText.h"

#include "core/util/KeyedCollection.h"
#include "core/util/TextUtil.h"

namespace orvane {

std::vector<TestListEntry> ReadTestList(std::string_view text) {
  std::vector<TestListEntry> entries;
  KeyedCollection<bool> seen;
  for (const std::string& entry : Split(text, "||")) {
    if (entry.empty()) continue;
    std::vector<std::string> parts = Split(entry, "|");
    TestListEntry row{std::move(parts[0]), parts.size() > 1 ? std::move(parts[1]) : std::string()};
    if (!seen.Add(row.id, true)) continue;
    entries.push_back(std::move(row));
  }
  return entries;
}

std::string WriteTestList(const std::vector<TestListEntry>& entries) {
  std::string text;
  for (const TestListEntry& entry : entries) {
    if (!text.empty()) text += "||";
    text += entry.id;
    // "id|" followed by "||" would read as "id", then an entry starting with "|": an entry
    // without a name goes out without its "|", which reads back as an empty name.
    if (!entry.name.empty()) text += "|" + entry.name;
  }
  return text;
}

}  // namespace orvane
