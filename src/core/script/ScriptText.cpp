/*
 * Text helpers for the script evaluator: locating parentheses and call names by nesting depth,
 * cutting argument text at its top-level commas, and bounding text growth by kMaxScriptTextLength.
 * SplitArguments runs ProtectNestedSeparators, Split, RestoreSeparators and UnescapeScriptText in
 * that order.
 */
#include "core/script/ScriptText.h"

#include "core/script/ScriptError.h"
#include "core/script/ScriptLimits.h"
#include "core/util/ScriptEscaping.h"
#include "core/util/TextUtil.h"

namespace orvane {

std::size_t CloseParenAtDepth(std::string_view text, int depth) {
  std::size_t found = std::string::npos;
  // Depth is checked after every ")", so a later match replaces an earlier one: for "F(G(x))",
  // depth 0 gives 6 and depth 1 gives 5.
  long long current = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++current;
    } else if (text[i] == ')') {
      --current;
      if (current == depth) found = i;
    }
  }
  return found;
}

std::size_t FunctionNameStart(std::string_view text, std::size_t openParen) {
  std::size_t start = openParen;
  while (start > 0 && text[start - 1] != '(' && text[start - 1] != ',') --start;
  return start;
}

std::string ProtectNestedSeparators(std::string_view argumentText) {
  // Counted by depth rather than by pairing the n-th "(" with the n-th ")", which protects too
  // much for "((" or a leading "(" and is the same for every other balanced text.
  std::string protectedText(argumentText);
  int depth = 0;
  for (char& character : protectedText) {
    if (character == '(') {
      ++depth;
    } else if (character == ')') {
      // A ")" with no open "(" leaves depth at 0, so the commas after it still count as top level.
      if (depth > 0) --depth;
    } else if (depth > 0 && character == ',') {
      character = '|';
    } else if (depth > 0 && character == ';') {
      character = ':';
    }
  }
  return protectedText;
}

void RestoreSeparators(std::vector<std::string>& pieces) {
  for (std::string& piece : pieces) {
    for (char& character : piece) {
      if (character == '|') character = ',';
      if (character == ':') character = ';';
    }
  }
}

std::vector<std::string> SplitArguments(std::string_view argumentText) {
  std::vector<std::string> pieces = Split(ProtectNestedSeparators(argumentText), ",");
  RestoreSeparators(pieces);
  // Unescaping runs last, so any "|" or ":" it produces is not turned into a separator by
  // RestoreSeparators.
  for (std::string& piece : pieces) piece = UnescapeScriptText(piece);
  return pieces;
}

void CheckScriptTextLength(std::string_view text) {
  if (text.size() > kMaxScriptTextLength) {
    throw ScriptError("The script text grew beyond " + std::to_string(kMaxScriptTextLength) +
                      " characters");
  }
}

void ReplaceAllBounded(std::string& text, std::string_view search, std::string_view replacement) {
  // An empty search would match at the same position forever and never advance.
  if (search.empty()) return;
  std::size_t count = 0;
  for (std::size_t at = text.find(search); at != std::string::npos;
       at = text.find(search, at + search.size())) {
    ++count;
  }
  if (count == 0) return;
  if (replacement.size() > search.size()) {
    const std::size_t growth = replacement.size() - search.size();
    // The first test keeps count * growth from overflowing, and the second bounds the final
    // length. With a limit of 100, a 90-character text holding three "%a%" replaced by an
    // 8-character value would reach 90 + 3 * 5 = 105, so it throws before anything changes.
    if (growth > (kMaxScriptTextLength + 1) / count ||
        text.size() + count * growth > kMaxScriptTextLength) {
      throw ScriptError("The script text grew beyond " + std::to_string(kMaxScriptTextLength) +
                        " characters");
    }
  }
  ReplaceAll(text, search, replacement);
}

std::string Unquote(std::string_view text) {
  std::string unquoted;
  unquoted.reserve(text.size());
  for (char character : text) {
    // Every apostrophe is removed, not just a surrounding pair: "'it''s'" becomes "its".
    if (character != '\'') unquoted += character;
  }
  return unquoted;
}

}  // namespace orvane
