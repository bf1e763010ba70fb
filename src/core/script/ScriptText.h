#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The text machinery of the script evaluator. Positions are 0-based; std::string::npos stands
// for "none".

/// The last ")" after which the nesting depth counted from the start of the text (+1 for each
/// "(", -1 for each ")") equals depth; npos when no ")" leaves the text at that depth.
std::size_t CloseParenAtDepth(std::string_view text, int depth);

/// Where the name of the call whose "(" is at openParen starts: just after the nearest "(" or ","
/// before it, or at the start of the text.
std::size_t FunctionNameStart(std::string_view text, std::size_t openParen);

/// Turns the "," and ";" that lie inside parentheses into "|" and ":", so that a split on ","
/// cuts the argument text only at its top level: "x,F(y,z),w" becomes "x,F(y|z),w".
std::string ProtectNestedSeparators(std::string_view argumentText);

/// Turns every "|" back into "," and every ":" into ";".
void RestoreSeparators(std::vector<std::string>& pieces);

/// The arguments of a call: the argument text protected, split on ",", restored and unescaped.
/// An empty argument text gives one empty argument.
std::vector<std::string> SplitArguments(std::string_view argumentText);

/// ReplaceAll that refuses, with a ScriptError, to grow the text beyond kMaxScriptTextLength; the
/// length is worked out before anything is replaced.
void ReplaceAllBounded(std::string& text, std::string_view search, std::string_view replacement);

/// Throws a ScriptError when the text is longer than kMaxScriptTextLength.
void CheckScriptTextLength(std::string_view text);

/// The text with every "'" deleted.
std::string Unquote(std::string_view text);

}  // namespace orvane
