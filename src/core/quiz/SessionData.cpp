/*
 * Reads and writes the saved session text: a CurQuestion line, a variables line and an order line,
 * then one line per answer, each ending in CR LF. Build drops any item whose text would break this
 * layout, such as a stray separator or line break, so that Parse reads back what Build wrote.
 * Parse tolerates missing lines and skips empty or short answer lines.
 */
#include "core/quiz/SessionData.h"

#include "core/quiz/DecimalText.h"
#include "core/quiz/DocumentMarkers.h"
#include "core/util/KeyedCollection.h"
#include "core/util/ScriptEscaping.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kCurQuestion = "CurQuestion";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool HasLineBreak(std::string_view text) {
  return Contains(text, "\r") || Contains(text, "\n");
}

// A text that may stand as one "|"-separated field of a line.
bool FitsField(std::string_view text) {
  return !HasLineBreak(text) && !Contains(text, "|");
}

// A value ending in "|:" would run into the separator after it: the reader would find the
// separator two characters early and spoil the next variable.
bool FitsVariable(const SessionVariable& variable) {
  // Names may not hold "=", since the reader splits each element at its first "="; values may hold
  // it for the same reason.
  return !variable.name.empty() && !Contains(variable.name, "=") &&
         !Contains(variable.name, kElementSeparator) &&
         !Contains(variable.value, kElementSeparator) && !variable.value.ends_with("|:") &&
         FitsField(variable.name) && !HasLineBreak(variable.value);
}

std::string ReadCurQuestion(std::string_view line) {
  for (const std::string& pair : Split(line, ";")) {
    const std::vector<std::string> parts = Split(pair, "=");
    // A value ends at the next "=" of its pair.
    if (parts.size() >= 2 && FoldKey(parts[0]) == FoldKey(kCurQuestion)) return parts[1];
  }
  return std::string();
}

std::vector<SessionVariable> ReadVariables(std::string_view line) {
  std::vector<SessionVariable> variables;
  const std::vector<std::string> elements = Split(line, kElementSeparator);
  // Element 0 is the text before the first separator, where Build writes the variables marker, so
  // it is skipped.
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const std::string& element = elements[i];
    const std::size_t equals = element.find('=');
    // An element without "=" is dropped rather than read as a name with an empty value.
    if (equals == std::string::npos) continue;
    variables.push_back(SessionVariable{element.substr(0, equals), element.substr(equals + 1)});
  }
  return variables;
}

std::optional<std::string> ReadOrder(std::string_view line) {
  const std::vector<std::string> fields = Split(line, "|");
  if (fields[0] != kOrderMarker || fields.size() < 2) return std::nullopt;
  return fields[1];
}

std::optional<SessionAnswer> ReadAnswer(std::string_view line) {
  const std::vector<std::string> fields = Split(line, "|");
  if (fields.size() < 3) return std::nullopt;
  SessionAnswer answer;
  answer.label = UnescapeScriptText(fields[0]);
  answer.answer = UnescapeScriptText(fields[1]);
  // The question field is taken as it stands, because Build writes it unescaped and refuses any
  // that holds "|" or a line break.
  answer.question = fields[2];
  // A missing or unreadable fourth field means not skipped.
  answer.skipped = fields.size() > 3 && ReadTruth(fields[3]).value_or(false);
  return answer;
}

}  // namespace

SessionData SessionData::Parse(std::string_view text) {
  SessionData session;
  const std::vector<std::string> lines = Split(text, kLineEnd);
  session.curQuestion = ReadCurQuestion(lines[0]);
  if (lines.size() > 1) session.variables = ReadVariables(lines[1]);
  if (lines.size() > 2) session.order = ReadOrder(lines[2]);
  // Answers start at the fourth line, whatever the first three held.
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (std::optional<SessionAnswer> answer = ReadAnswer(lines[i])) {
      session.answers.push_back(std::move(*answer));
    }
  }
  return session;
}

std::string SessionData::Build() const {
  std::string text(kCurQuestion);
  text += '=';
  // An unfit current question leaves "CurQuestion=" with no value rather than dropping the line,
  // so the later lines keep their positions.
  if (FitsField(curQuestion) && !Contains(curQuestion, ";") && !Contains(curQuestion, "=")) {
    text += curQuestion;
  }
  text += kLineEnd;

  text += kVariablesMarker;
  for (const SessionVariable& variable : variables) {
    if (!FitsVariable(variable)) continue;
    text += kElementSeparator;
    text += variable.name + "=" + variable.value;
  }
  text += kLineEnd;

  // Without an order the third line is still written, empty, which keeps the answers on the lines
  // Parse expects.
  if (order && FitsField(*order)) {
    text += kOrderMarker;
    text += "|" + *order;
  }
  text += kLineEnd;

  for (const SessionAnswer& answer : answers) {
    if (!FitsField(answer.question)) continue;
    text += EscapeScriptText(answer.label) + "|" + EscapeScriptText(answer.answer) + "|" +
            answer.question + "|" + TruthText(answer.skipped) + std::string(kLineEnd);
  }
  return text;
}

}  // namespace orvane
