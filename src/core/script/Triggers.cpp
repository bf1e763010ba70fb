/*
 * Keeps triggers in two parallel vectors, the records and their folded keys. Every add and remove
 * changes both at the same index, so entry i of one always belongs to entry i of the other. Key
 * lookups fold the key and search linearly, and positions are 1-based. TriggerStr joins a
 * trigger's fields and entry lists into its stored text.
 */
#include "core/script/Triggers.h"

#include <algorithm>

#include "core/quiz/DocumentMarkers.h"

namespace orvane {

Triggers::TriggerPtr Triggers::Add(Trigger::EntryListPtr events, Trigger::EntryListPtr conditions,
                                   Trigger::EntryListPtr actions, std::string_view sKey) {
  auto trigger = std::make_shared<Trigger>();
  trigger->SetEvents(std::move(events));
  trigger->SetConditions(std::move(conditions));
  trigger->SetActions(std::move(actions));
  trigger->SetKey(std::string(sKey));
  return AddExisting(trigger, sKey) ? trigger : nullptr;
}

bool Triggers::AddExisting(TriggerPtr trigger, std::string_view sKey) {
  std::string folded = FoldKey(sKey);
  // An empty folded key never clashes, so any number of keyless triggers can be stored, though
  // Item(key) cannot reach them.
  if (!folded.empty() && std::find(m_keys.begin(), m_keys.end(), folded) != m_keys.end()) {
    return false;
  }
  m_triggers.push_back(std::move(trigger));
  m_keys.push_back(std::move(folded));
  return true;
}

Triggers::TriggerPtr Triggers::Item(std::size_t position) const {
  return position >= 1 && position <= m_triggers.size() ? m_triggers[position - 1] : nullptr;
}

Triggers::TriggerPtr Triggers::Item(std::string_view key) const {
  const std::string folded = FoldKey(key);
  if (folded.empty()) return nullptr;
  const auto found = std::find(m_keys.begin(), m_keys.end(), folded);
  return found == m_keys.end() ? nullptr : m_triggers[found - m_keys.begin()];
}

Triggers::TriggerPtr Triggers::KeyByName(std::string_view name) const {
  TriggerPtr match;
  for (const TriggerPtr& trigger : m_triggers) {
    // There is no early exit, so a later trigger with the same caption replaces an earlier match.
    if (trigger->Caption() == name) match = trigger;
  }
  return match;
}

bool Triggers::Remove(std::size_t position) {
  if (position < 1 || position > m_triggers.size()) return false;
  m_triggers.erase(m_triggers.begin() + static_cast<std::ptrdiff_t>(position - 1));
  m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(position - 1));
  return true;
}

bool Triggers::Remove(std::string_view key) {
  const std::string folded = FoldKey(key);
  if (folded.empty()) return false;
  const auto found = std::find(m_keys.begin(), m_keys.end(), folded);
  if (found == m_keys.end()) return false;
  // The found index is 0-based, hence the + 1 for the positional Remove, which erases from both
  // vectors.
  return Remove(static_cast<std::size_t>(found - m_keys.begin()) + 1);
}

void Triggers::Clear() {
  m_triggers.clear();
  m_keys.clear();
}

std::string Triggers::GetCollString(const Trigger::EntryList* col) {
  std::string joined;
  if (col == nullptr) return joined;
  bool first = true;
  for (const auto& entry : *col) {
    // Entries are joined in the list's stored order, with no trailing "|".
    if (!first) joined += '|';
    joined += entry.value;
    first = false;
  }
  return joined;
}

std::string Triggers::TriggerStr(std::string_view key, std::string_view delimiter) const {
  const TriggerPtr trigger = Item(key);
  return trigger ? TriggerStr(*trigger, delimiter) : std::string();
}

std::string Triggers::TriggerStr(const Trigger& trigger, std::string_view delimiter) {
  // Each of the six fields, the last one included, is followed by the separator. A trigger with no
  // folder still writes its full name with a leading "/".
  const std::string separator =
      delimiter.empty() ? std::string(kElementSeparator) : std::string(delimiter);
  std::string text;
  for (const std::string& field :
       {trigger.FullName(), trigger.Comments(), trigger.flags(),
        GetCollString(trigger.Events().get()), GetCollString(trigger.Conditions().get()),
        GetCollString(trigger.actions().get())}) {
    text += field;
    text += separator;
  }
  return text;
}

}  // namespace orvane
