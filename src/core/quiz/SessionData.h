#pragma once

#include "core/transport/Commands.h"

#include "core/quiz/QuestionProgress.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// One answer line of a session.
struct SessionAnswer {
  /// The first field; carried, the client does not read it.
  std::string label;
  /// The answer as text (plain here, escaped on the wire), put back with Question::SelectOption.
  std::string answer;
  /// Which question: a position key or a UniqID, resolved with Questions::Item.
  std::string question;
  bool skipped = false;
  bool operator==(const SessionAnswer&) const = default;
};

/// One script variable of a session, its value in the form the variable store holds (still
/// escaped, as "Session->VariableChange" reported it).
struct SessionVariable {
  std::string name;
  std::string value;
  bool operator==(const SessionVariable&) const = default;
};

/// The session text of "SessionData", lines separated by CR LF:
///   1. "CurQuestion=<question>" among ";"-separated name=value pairs (the question to show);
///   2. elements separated by "|:|", the first ignored, then name=value per variable;
///   3. "{ORDER}|<order text>" when the session carries an order;
///   4. and later: one answer per line, "label|answer|question|skipped", the texts escaped.
/// The server keeps one per user and test, fed by a SessionRecording as the client reports, and
/// sends Build(); the client reads it with Parse.
struct SessionData {
  /// The question to show; empty means the session is not applied (the test starts anew).
  std::string curQuestion;
  std::vector<SessionVariable> variables;
  /// The order text; none or empty means the loaded order stays.
  std::optional<std::string> order;
  std::vector<SessionAnswer> answers;

  /// Reads a session text. Never fails: a first line without a "CurQuestion" pair (or one without
  /// "=") leaves curQuestion empty, variable elements without "=" and answer lines with fewer than
  /// three fields are skipped, and a missing or unreadable skipped field reads as false.
  static SessionData Parse(std::string_view text);
  /// Writes the session text. Entries that could not be read back as written -- a variable name
  /// that is empty or holds "=", a name or value holding "|:|" or a line break, a value ending in
  /// "|:", an order or question identifier holding "|" or a line break -- are left out, so one bad
  /// report from a client cannot corrupt the rest.
  std::string Build() const;

  bool operator==(const SessionData&) const = default;
};

}  // namespace orvane
