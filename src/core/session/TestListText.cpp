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

}  // namespace orvane
