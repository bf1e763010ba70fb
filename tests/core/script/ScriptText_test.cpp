/*
 * Checks the text helpers that script evaluation builds on: argument splitting, finding
 * parentheses and function names, and the cap on text length.
 */
#include "core/script/ScriptText.h"

#include "core/script/ScriptError.h"
#include "core/script/ScriptLimits.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ScriptText, ArgumentsSplitAtTopLevelCommasAndAreUnescaped) {
  struct Row {
    const char* text;
    std::vector<std::string> arguments;
  };
  // Escapes are undone only after splitting, so an escaped comma never splits; an empty text still
  // yields one empty argument.
  const std::vector<Row> rows = {
      {"x,F(y,z),w", {"x", "F(y,z)", "w"}},
      {"a%70b", {"a,b"}},
      {"a,b", {"a", "b"}},
      {"", {""}},
      {"F(a;b),c", {"F(a;b)", "c"}},
      // A literal "|" or ":" arrives as "," or ";"; the escaped forms arrive as themselves.
      {"a|b:c", {"a,b;c"}},
      {"a%64b%65c", {"a|b:c"}},
      {"F(G(a,b),c),d", {"F(G(a,b),c)", "d"}},
      {"F((a,b)),c", {"F((a,b))", "c"}},
      {"DispMessage%61ForLoopIntA%61%60%60", {"DispMessage(ForLoopIntA())"}},
  };
  for (const Row& row : rows) EXPECT_EQ(SplitArguments(row.text), row.arguments) << row.text;
}

TEST(ScriptText, CloseParenAtDepthFindsTheLastParenLeavingThatDepth) {
  // The ')' at index 5 and the one at index 9 both return to depth 1; the later one is returned.
  EXPECT_EQ(CloseParenAtDepth("If(a(),b())", 1), 9u);
  EXPECT_EQ(CloseParenAtDepth("If(a(),b())", 0), 10u);
  EXPECT_EQ(CloseParenAtDepth("If(a(),b)", 1), 5u);
  EXPECT_EQ(CloseParenAtDepth("If(a(),b)", 2), std::string::npos);
}

TEST(ScriptText, FunctionNamesRunBackToTheNearestParenOrComma) {
  EXPECT_EQ(FunctionNameStart("Max(1,2)", 3), 0u);
  // Index 18 is the '(' of Max and the scan stops after the comma at 13, so the name starts at the
  // blank, 14.
  EXPECT_EQ(FunctionNameStart("Concatenate(a, Max(1,2))", 18), 14u);
  EXPECT_EQ(FunctionNameStart("F(G(1))", 3), 2u);
}

TEST(ScriptText, ReplacingRefusesToGrowTheTextBeyondTheLimit) {
  std::string text(100, 'a');
  // A hundred 400-character replacements would pass the limit, so the call throws and leaves the
  // text as it was.
  EXPECT_THROW(ReplaceAllBounded(text, "a", std::string(400, 'b')), ScriptError);
  EXPECT_EQ(text, std::string(100, 'a'));
  ReplaceAllBounded(text, "a", "bb");
  EXPECT_EQ(text, std::string(200, 'b'));
  std::string limit(kMaxScriptTextLength - 1, 'x');
  ReplaceAllBounded(limit, "x", "x");
  EXPECT_THROW(CheckScriptTextLength(std::string(kMaxScriptTextLength + 1, 'x')), ScriptError);
}

}  // namespace
}  // namespace orvane
