/*
 * Checks one trigger line. The line is split by the element separator and must have at least
 * kTriggerLineFields fields. Then the enabled flag is checked, followed by each event entry, each
 * condition and each action; every script goes through CheckScriptText with the document's
 * variable names. Event entries are read in two passes. The first finds whether any entry's kind
 * checks a "(...)" part. The second reports each entry, so one entry's kind can decide what is
 * reported about the others.
 */
#include "core/authoring/TriggerLineCheck.h"

#include "core/authoring/ScriptTextCheck.h"
#include "core/quiz/DocumentMarkers.h"
#include "core/script/ScriptText.h"
#include "core/script/Trigger.h"
#include "core/script/TriggerEvent.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <optional>
#include <vector>

namespace orvane {

namespace {

std::vector<std::string> Entries(const std::string& list) {
  // An empty list yields no entries, so an absent list is never reported as an entry without an
  // event kind.
  return list.empty() ? std::vector<std::string>{} : Split(list, "|");
}

// What an event entry of a kind that checks its "(...)" part lets through without one; null
// for the kinds that check nothing.
const char* UncheckedEvents(std::optional<int> kind) {
  // An entry whose kind could not be read checks nothing.
  if (!kind) return nullptr;
  switch (*kind) {
    case TriggerEvent::ButtonClicked:
      return "button";
    case TriggerEvent::MessageReceived:
      return "message";
    case TriggerEvent::DisplayingQuestion:
      return "question";
    case TriggerEvent::HtmlLinkClicked:
      return "link";
    default:
      return nullptr;
  }
}

struct EventEntry {
  std::string text;
  std::optional<int> kind;
  std::string parameter;
  /// The text between the first "(" and its ")"; empty when the entry has no "(...)" part.
  std::optional<std::string> inner;
};

EventEntry ReadEventEntry(const std::string& text) {
  // Field 2 of the entry is read as the kind and field 3, unquoted, as the parameter.
  EventEntry entry{text, ReadIntegerPart<int>(Trigger::EntryField(text, 2)),
                   Unquote(Trigger::EntryField(text, 3)), std::nullopt};
  const std::size_t open = entry.parameter.find('(');
  const std::size_t close = CloseParenAtDepth(entry.parameter, 0);
  // inner is set only when both parentheses are found and the close comes after the open;
  // otherwise it stays nullopt.
  if (open != std::string::npos && close != std::string::npos && close > open) {
    entry.inner = entry.parameter.substr(open + 1, close - open - 1);
  }
  return entry;
}

void CheckEvents(const std::string& list, const std::string& trigger, std::size_t line,
                 const std::set<std::string>& variables, ProblemList& problems) {
  std::vector<EventEntry> entries;
  for (const std::string& text : Entries(list)) entries.push_back(ReadEventEntry(text));
  // The client checks every event entry of a trigger on every event, and one without "(...)"
  // makes the whole check pass.
  const char* checked = nullptr;
  // checked takes the word of the first entry whose kind checks "(...)". Every entry lacking
  // "(...)" is then reported, whatever its own kind. For example, a button entry "(b1)" together
  // with a test-start entry that has no parentheses reports the test-start entry as firing on
  // every button.
  for (const EventEntry& entry : entries) {
    if (!checked) checked = UncheckedEvents(entry.kind);
  }
  for (const EventEntry& entry : entries) {
    const std::string where = trigger + ", event '" + entry.text + "'";
    // Without a kind, no other check of this entry means anything, so the loop moves on.
    if (!entry.kind) {
      problems.Error(line, where + ": the entry has no event kind (label;kind;parameter)");
      continue;
    }
    if (*entry.kind < TriggerEvent::TestStart || *entry.kind > TriggerEvent::HtmlLinkClicked) {
      problems.Error(line, where + ": there is no event kind " + std::to_string(*entry.kind) +
                               " (the kinds are 0 to 10)");
      continue;
    }
    if (checked && !entry.inner) {
      problems.Error(line, where +
                               ": the parameter has no \"(...)\" part, so the trigger fires "
                               "on every " +
                               checked);
    }
    // Periodic and elapsed-time parameters are whole scripts. A button parameter is a script only
    // inside its "(...)". The parameters of other kinds are not script-checked.
    if (*entry.kind == TriggerEvent::Periodic || *entry.kind == TriggerEvent::ElapsedTime) {
      CheckScriptText(entry.parameter, where, line, variables, problems);
    } else if (*entry.kind == TriggerEvent::ButtonClicked && entry.inner) {
      CheckScriptText(*entry.inner, where, line, variables, problems);
    }
  }
}

void CheckScripts(const std::string& list, const std::string& where, std::size_t line,
                  const std::set<std::string>& variables, ProblemList& problems) {
  for (const std::string& entry : Entries(list)) {
    // Field 3 of a condition or action entry is its script; field 1 names it in the messages.
    CheckScriptText(Trigger::EntryField(entry, 3),
                    where + " '" + Trigger::EntryField(entry, 1) + "'", line, variables, problems);
  }
}

}  // namespace

void CheckTriggerLine(std::string_view line, std::size_t lineNumber,
                      const std::set<std::string>& variables, ProblemList& problems) {
  const std::vector<std::string> fields = Split(line, kElementSeparator);
  // Extra fields are accepted; only too few stop the check here.
  if (fields.size() < kTriggerLineFields) {
    problems.Error(lineNumber, "the trigger line has " + std::to_string(fields.size()) +
                                   " fields; a trigger has seven, each ended by '|:|': "
                                   "{TRIGGER}, name, comment, flags, events, conditions, "
                                   "actions");
    return;
  }
  const std::string trigger = "trigger '" + fields[kTriggerNameField] + "'";
  // The enabled flag is the first comma-separated value of the flags field.
  const std::string enabled = Split(fields[kTriggerFlagsField], ",").front();
  // A flag that ReadTruth cannot read is reported, since the client then runs the trigger.
  if (!ReadTruth(enabled)) {
    problems.Error(lineNumber, trigger + ": its flags '" + fields[kTriggerFlagsField] +
                                   "' do not begin with 1 or 0, so the client runs it even "
                                   "when it should be off");
  }
  // Events, then conditions, then actions: after the stable sort by line, the messages of one line
  // keep this order.
  CheckEvents(fields[kTriggerEventsField], trigger, lineNumber, variables, problems);
  CheckScripts(fields[kTriggerConditionsField], trigger + ", condition", lineNumber, variables,
               problems);
  CheckScripts(fields[kTriggerActionsField], trigger + ", action", lineNumber, variables, problems);
}

}  // namespace orvane
