#pragma once

#include "core/util/KeyedCollection.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

/// The fields of a "{TRIGGER}" line of a test document, each ended by "|:|"; the marker is
/// field 0.
enum TriggerLineField : std::size_t {
  kTriggerNameField = 1,
  kTriggerCommentsField = 2,
  kTriggerFlagsField = 3,
  kTriggerEventsField = 4,
  kTriggerConditionsField = 5,
  kTriggerActionsField = 6,
  kTriggerLineFields = 7,
};

/// One scripted reaction of a test: when it may fire (event entries), whether it fires
/// (condition entries), what it does (action entries) and its flags.
class Trigger {
 public:
  /// An entry list: texts under "E.n", "C.n" or "A.n" keys, in stored order.
  using EntryList = KeyedCollection<std::string>;
  /// Lists are shared: the copies a dispatch works on see the loaded trigger's lists.
  using EntryListPtr = std::shared_ptr<EntryList>;

  const std::string& Key() const { return m_key; }
  void SetKey(std::string value) { m_key = std::move(value); }
  /// The name scripts address the trigger by.
  const std::string& Caption() const { return m_caption; }
  void SetCaption(std::string value) { m_caption = std::move(value); }
  const std::string& Folder() const { return m_folder; }
  void SetFolder(std::string value) { m_folder = std::move(value); }
  /// Comma-separated flag values: element 0 enabled, element 1 on.
  const std::string& flags() const { return m_flags; }
  void SetFlags(std::string value) { m_flags = std::move(value); }
  const std::string& Comments() const { return m_comments; }
  void SetComments(std::string value) { m_comments = std::move(value); }

  /// The lists; null when the trigger was added without one.
  const EntryListPtr& Events() const { return m_events; }
  const EntryListPtr& Conditions() const { return m_conditions; }
  const EntryListPtr& actions() const { return m_actions; }
  void SetEvents(EntryListPtr list) { m_events = std::move(list); }
  void SetConditions(EntryListPtr list) { m_conditions = std::move(list); }
  void SetActions(EntryListPtr list) { m_actions = std::move(list); }

  /// Folder + "/" + Caption.
  std::string FullName() const { return m_folder + "/" + m_caption; }

  /// Element 0 of flags as a truth value; throws ScriptError when it is missing or not one.
  bool tEnabled() const { return ReadFlag(0); }
  /// Replaces element 0 of flags by "1" or "0", keeping the other elements.
  void SetTEnabled(bool value) { WriteFlag(0, value); }
  /// Element 1 of flags; carried, never used by the client.
  bool tOn() const { return ReadFlag(1); }
  void SetTOn(bool value) { WriteFlag(1, value); }

  /// Field 1, 2 or 3 of an entry split on ";" into at most three fields, so field 3 keeps any
  /// further ";"; a field the entry does not have is empty.
  static std::string EntryField(std::string_view entry, int field);

 private:
  bool ReadFlag(std::size_t element) const;
  void WriteFlag(std::size_t element, bool value);

  std::string m_key;
  std::string m_caption;
  std::string m_folder;
  std::string m_flags;
  std::string m_comments;
  EntryListPtr m_events;
  EntryListPtr m_conditions;
  EntryListPtr m_actions;
};

}  // namespace orvane
