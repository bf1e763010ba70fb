#include "core/authoring/ScriptTextCheck.h"

#include "core/script/ScriptFunctions.h"
#include "core/script/ScriptText.h"

#include <algorithm>
#include <cctype>

namespace orvane {

namespace {

bool IsNameCharacter(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, IsNameCharacter);
}

// The engine runs SetVar itself, on the raw argument text, so it is no entry of the table.
constexpr std::string_view kSetVar = "SetVar";

bool IsFunction(std::string_view name) {
  return name == kSetVar || ScriptFunctions::All().Find(std::string(name)) != nullptr;
}

bool IsBalanced(std::string_view script) {
  int depth = 0;
  for (char character : script) {
    if (character == '(') ++depth;
    if (character == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

// Each "%name%" must name a defined variable; substitution leaves any other one as it is.
void CheckVariableReferences(std::string_view script, const std::string& where, std::size_t line,
                             const std::set<std::string>& variables, ProblemList& problems) {
  std::size_t position = script.find('%');
  while (position != std::string_view::npos) {
    std::size_t end = position + 1;
    while (end < script.size() && IsNameCharacter(script[end])) ++end;
    const std::string_view name = script.substr(position + 1, end - position - 1);
    // "%70" and the other escapes start with a digit; a name does not.
    const bool isReference = end < script.size() && script[end] == '%' && !name.empty() &&
                             std::isdigit(static_cast<unsigned char>(name.front())) == 0;
    if (!isReference) {
      position = script.find('%', position + 1);
      continue;
    }
    if (!variables.contains(std::string(name))) {
      problems.Error(line, where + ": the variable '" + std::string(name) +
                               "' is used but no {VARIABLES} line defines it");
    }
    position = script.find('%', end + 1);
  }
}

// SetVar changes a defined variable only; with any other name the action fails.
void CheckSetVarTarget(std::string_view script, std::size_t openParen, const std::string& where,
                       std::size_t line, const std::set<std::string>& variables,
                       ProblemList& problems) {
  const std::size_t end = script.find_first_of(",)", openParen + 1);
  const std::string target(script.substr(openParen + 1, end - openParen - 1));
  if (target.find('%') != std::string::npos || variables.contains(target)) return;
  problems.Error(line, where + ": SetVar sets '" + target +
                           "', which no {VARIABLES} line defines, so the action fails");
}

void CheckCall(std::string_view script, std::size_t openParen, const std::string& where,
               std::size_t line, const std::set<std::string>& variables, ProblemList& problems) {
  const std::size_t start = FunctionNameStart(script, openParen);
  const std::string name(script.substr(start, openParen - start));
  // A name built from a variable is only known when the test runs.
  if (name.find('%') != std::string::npos) return;
  if (IsFunction(name)) {
    if (name == kSetVar) CheckSetVarTarget(script, openParen, where, line, variables, problems);
    return;
  }
  const std::size_t first = name.find_first_not_of(" \t");
  const std::string trimmed = first == std::string::npos ? std::string() : name.substr(first);
  if (first != 0 && IsFunction(trimmed)) {
    problems.Error(line, where + ": the blank before '" + trimmed +
                             "(' becomes part of the name, so it calls a function '" + name +
                             "' that does not exist and does nothing; remove the blank");
  } else if (!IsPlainName(trimmed)) {
    problems.Warning(line, where + ": the evaluator reads the parentheses after '" + name +
                               "' as a call of a function of that name, which does not exist; "
                               "write text parentheses as %61 and %60");
  } else {
    problems.Error(line, where + ": there is no function '" + name +
                             "' (letter case counts), so the call does nothing");
  }
}

// The escape of a ':' that sits inside `depth` calls: each call undoes one level of escapes of
// its arguments and hands its result to the call around it, so each call but the innermost
// needs the '%' escaped once more.
std::string ColonEscapeAtDepth(int depth) {
  std::string code = "%";
  for (int level = 1; level < depth; ++level) code += "25";
  return code + "65";
}

// The length of the variable reference "%name%" at `position`, or 0 when there is none.
std::size_t VariableReferenceLength(std::string_view script, std::size_t position) {
  std::size_t end = position + 1;
  if (end >= script.size() || std::isdigit(static_cast<unsigned char>(script[end])) != 0) return 0;
  while (end < script.size() && IsNameCharacter(script[end])) ++end;
  return end > position + 1 && end < script.size() && script[end] == '%' ? end + 1 - position : 0;
}

// How many calls the colon escape at `position` ("%65", "%2565", ...) serves; 0 when none is
// there.
int ColonEscapeLevels(std::string_view script, std::size_t position) {
  int levels = 1;
  std::size_t code = position + 1;
  while (script.substr(code).starts_with("25")) {
    ++levels;
    code += 2;
  }
  return script.substr(code).starts_with("65") ? levels : 0;
}

// Inside the parentheses of a call a ":" reaches the function as ";", and so does an escaped one
// that an inner call has already turned back into ":" before the outer one reads it.
void CheckColons(std::string_view script, const std::string& where, std::size_t line,
                 ProblemList& problems) {
  int depth = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char character = script[i];
    if (character == '(') ++depth;
    if (character == ')') --depth;
    bool arrivesAsSemicolon = character == ':' && depth > 0;
    if (character == '%') {
      if (const std::size_t reference = VariableReferenceLength(script, i); reference > 0) {
        i += reference - 1;
        continue;
      }
      const int levels = ColonEscapeLevels(script, i);
      arrivesAsSemicolon = levels > 0 && levels < depth;
    }
    if (arrivesAsSemicolon) {
      problems.Warning(line, where + ": a ':' inside a call reaches the function as ';'; " +
                                 (depth > 1 ? "inside " + std::to_string(depth) + " calls " : "") +
                                 "write it as " + ColonEscapeAtDepth(depth));
      return;
    }
  }
}

}  // namespace

void CheckScriptText(std::string_view script, const std::string& where, std::size_t line,
                     const std::set<std::string>& variables, ProblemList& problems) {
  CheckVariableReferences(script, where, line, variables, problems);
  if (!IsBalanced(script)) {
    problems.Error(line, where + ": the parentheses of '" + std::string(script) +
                             "' do not pair up, so the script fails");
    return;
  }
  if (script.starts_with('(')) {
    problems.Error(line, where + ": a script may not begin with '(', so it fails");
    return;
  }
  for (std::size_t open = script.find('('); open != std::string_view::npos;
       open = script.find('(', open + 1)) {
    CheckCall(script, open, where, line, variables, problems);
  }
  CheckColons(script, where, line, problems);
}

}  // namespace orvane
