/*
 * Converts an OperatorRequest to and from one control-socket line of four tab-separated fields.
 * Writing escapes backslash, tab, CR and LF inside the name and text, so the only raw tabs
 * separate fields and the only raw LF ends the line. Reading splits on raw tabs, unescapes, and
 * refuses an unknown escape, a trailing backslash, a field count other than four, an unknown
 * action or target word, and a name whose presence does not match the Status rule.
 */
#include "server/service/admin/OperatorRequest.h"

#include <vector>

namespace orvane::server {
namespace {

constexpr const char* kMessageWord = "message";
constexpr const char* kBootWord = "boot";
constexpr const char* kUnlockWord = "unlock";
constexpr const char* kStatusWord = "status";
constexpr const char* kTestWord = "test";
constexpr const char* kUserWord = "user";

// Backslash is escaped first of all, so "\t" in the output always means an escaped tab. A literal
// backslash followed by t is written as three characters and reads back as the same two.
std::string Escaped(std::string_view field) {
  std::string escaped;
  for (char character : field) {
    switch (character) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

// The fields of a line, unescaped; nothing for an escape that is not one of the four.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
  // The line starts with one empty field, so each raw tab opens a new one. Example:
  // "boot\tuser\tann\t" (raw tabs) yields boot, user, ann and an empty text: four fields. An empty
  // line yields one field.
  std::vector<std::string> fields(1);
  for (std::size_t position = 0; position < line.size(); ++position) {
    const char character = line[position];
    if (character == '\t') {
      fields.emplace_back();
    } else if (character != '\\') {
      fields.back() += character;
    } else if (++position < line.size()) {
      switch (line[position]) {
        case '\\':
          fields.back() += '\\';
          break;
        case 't':
          fields.back() += '\t';
          break;
        case 'r':
          fields.back() += '\r';
          break;
        case 'n':
          fields.back() += '\n';
          break;
        default:
          // Only the four escapes that Escaped writes are accepted.
          return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

const char* ActionWord(OperatorRequest::Action action) {
  switch (action) {
    case OperatorRequest::Action::Message:
      return kMessageWord;
    case OperatorRequest::Action::Boot:
      return kBootWord;
    case OperatorRequest::Action::Unlock:
      return kUnlockWord;
    case OperatorRequest::Action::Status:
      return kStatusWord;
  }
  // Only a value outside the four enumerators gets past the switch.
  return kMessageWord;
}

}  // namespace

// The field order matches what ReadOperatorRequest expects: action, target, name, text.
std::string WriteOperatorRequest(const OperatorRequest& request) {
  const bool test = request.target == OperatorRequest::Target::Test;
  return std::string(ActionWord(request.action)) + "\t" + (test ? kTestWord : kUserWord) + "\t" +
         Escaped(request.name) + "\t" + Escaped(request.text) + "\n";
}

std::optional<OperatorRequest> ReadOperatorRequest(std::string_view line) {
  const auto fields = Fields(line);
  // Exactly four fields, so a raw tab left unescaped inside the text makes the line unreadable.
  if (!fields || fields->size() != 4) return std::nullopt;
  OperatorRequest request;
  const std::string& action = (*fields)[0];
  const std::string& target = (*fields)[1];
  if (action == kMessageWord) {
    request.action = OperatorRequest::Action::Message;
  } else if (action == kBootWord) {
    request.action = OperatorRequest::Action::Boot;
  } else if (action == kUnlockWord) {
    request.action = OperatorRequest::Action::Unlock;
  } else if (action == kStatusWord) {
    request.action = OperatorRequest::Action::Status;
  } else {
    return std::nullopt;
  }
  if (target == kTestWord) {
    request.target = OperatorRequest::Target::Test;
  } else if (target == kUserWord) {
    request.target = OperatorRequest::Target::User;
  } else {
    return std::nullopt;
  }
  request.name = (*fields)[2];
  request.text = (*fields)[3];
  // Every request but the status names whom it is for.
  if (request.name.empty() != (request.action == OperatorRequest::Action::Status)) {
    // Example: "status\tuser\t\t" passes with an empty name. "boot\tuser\t\tlate" has no name and
    // is refused, and so is a Status that names someone.
    return std::nullopt;
  }
  return request;
}

}  // namespace orvane::server
