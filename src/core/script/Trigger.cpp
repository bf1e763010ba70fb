/*
 * Reads entry fields and the comma-separated flags string of a Trigger. Each flag read or write
 * splits m_flags afresh, so that string is the only flag state.
 */
#include "core/script/Trigger.h"

#include "core/script/ScriptError.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <optional>
#include <vector>

namespace orvane {

std::string Trigger::EntryField(std::string_view entry, int field) {
  std::string_view rest = entry;
  for (int current = 1; current < field; ++current) {
    const std::size_t separator = rest.find(';');
    if (separator == std::string_view::npos) return std::string();
    rest.remove_prefix(separator + 1);
  }
  // Only fields 1 and 2 end at the next ";", so for "a;b;c;d" field 3 is "c;d". A field below 1
  // reads as field 1.
  if (field < 3) rest = rest.substr(0, rest.find(';'));
  return std::string(rest);
}

bool Trigger::ReadFlag(std::size_t element) const {
  const std::vector<std::string> elements = Split(m_flags, ",");
  const std::optional<bool> value =
      element < elements.size() ? ReadTruth(elements[element]) : std::nullopt;
  if (!value) throw ScriptError("The trigger's flags \"" + m_flags + "\" hold no truth value");
  return *value;
}

void Trigger::WriteFlag(std::size_t element, bool value) {
  std::vector<std::string> elements = Split(m_flags, ",");
  // Missing elements are padded as empty and then set, so writing element 1 of "1" gives "1,0".
  // Existing elements are kept as they are.
  if (elements.size() <= element) elements.resize(element + 1);
  elements[element].assign(1, value ? '1' : '0');
  std::string joined;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) joined += ',';
    joined += elements[i];
  }
  m_flags = std::move(joined);
}

}  // namespace orvane
