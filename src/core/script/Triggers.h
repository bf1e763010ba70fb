#pragma once

#include "core/script/Trigger.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The triggers of the running test in insertion order, each under a key looked up without
/// regard to letter case (or under none).
class Triggers {
 public:
  using TriggerPtr = std::shared_ptr<Trigger>;

  /// Adds a trigger with the given lists (a null list stays absent) and Key = sKey, stored under
  /// sKey when it is not empty. Returns null, adding nothing, when the key is taken.
  TriggerPtr Add(Trigger::EntryListPtr events, Trigger::EntryListPtr conditions,
                 Trigger::EntryListPtr actions, std::string_view sKey);
  /// Adds an existing record under a key, as Add does.
  bool AddExisting(TriggerPtr trigger, std::string_view sKey);

  /// The trigger at a 1-based position, or null.
  TriggerPtr Item(std::size_t position) const;
  /// The trigger under a key, or null.
  TriggerPtr Item(std::string_view key) const;
  /// The last trigger whose Caption equals the name exactly, or null.
  TriggerPtr KeyByName(std::string_view name) const;

  std::size_t Count() const { return m_triggers.size(); }
  bool Remove(std::size_t position);
  bool Remove(std::string_view key);
  void Clear();

  auto begin() const { return m_triggers.begin(); }
  auto end() const { return m_triggers.end(); }

  /// The entries of a list joined by "|"; an empty or absent list gives empty text.
  static std::string GetCollString(const Trigger::EntryList* col);
  /// One trigger in its stored form: full name, comments, flags, events, conditions and actions,
  /// each followed by the delimiter ("|:|" when it is empty). Empty text for an unknown key.
  std::string TriggerStr(std::string_view key, std::string_view delimiter) const;
  static std::string TriggerStr(const Trigger& trigger, std::string_view delimiter);

 private:
  std::vector<TriggerPtr> m_triggers;
  /// The folded key of each trigger; empty for one stored without a key.
  std::vector<std::string> m_keys;
};

}  // namespace orvane
