#include "core/util/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct ReplaceCase {
  std::string text;
  std::string search;
  std::string replacement;
  std::string expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesLeftToRightWithoutRescanning) {
  const ReplaceCase& row = GetParam();
  std::string text = row.text;
  ReplaceAll(text, row.search, row.replacement);
  EXPECT_EQ(text, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        // Doubling a letter stops: the inserted copies are not searched again.
        ReplaceCase{"banana", "a", "aa", "baanaanaa"},
        // The replacement holds the search text after a prefix; still no rescan.
        ReplaceCase{"xx", "x", "yx", "yxyx"},
        // Matches do not overlap; the scan resumes after each one.
        ReplaceCase{"aaa", "aa", "b", "ba"}, ReplaceCase{"aaaa", "aa", "a", "aa"},
        ReplaceCase{"Case case CASE", "case", "X", "Case X CASE"},
        ReplaceCase{"a,b,,c", ",", "", "abc"}, ReplaceCase{"", "a", "b", ""},
        ReplaceCase{"unchanged", "z", "y", "unchanged"},
        ReplaceCase{"abc", "", "x", "abc"},  // an empty search changes nothing
        ReplaceCase{"abc", "abc", "", ""}));

TEST(ReplaceAllTest, HandlesTextsBeyondSixteenBitPositions) {
  std::string text(40000, '.');
  text += "end";
  ReplaceAll(text, "end", "done");
  EXPECT_EQ(text.size(), 40004u);
  EXPECT_EQ(text.substr(40000), "done");
}

TEST(CapitalizeFirstTest, UpperCasesOnlyTheFirstCharacter) {
  const std::vector<std::pair<std::string, std::string>> rows{
      {"", ""},         {"alice", "Alice"},         {"Bob", "Bob"}, {"mIXED", "MIXED"},
      {"1abc", "1abc"}, {"\xE9lodie", "\xC9lodie"},  // Windows-1252 é becomes É
      {"\xFF", "\x9F"},                              // ÿ becomes Ÿ
      {"\xDF", "\xDF"},                              // ß has no single capital
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(CapitalizeFirst(text), expected) << text;
}

TEST(SplitTest, KeepsEveryPieceIncludingEmptyOnes) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(Split("", "|"), Pieces{""});
  EXPECT_EQ(Split("a", "|"), Pieces{"a"});
  EXPECT_EQ(Split("a|b|c", "|"), (Pieces{"a", "b", "c"}));
  EXPECT_EQ(Split("|a||", "|"), (Pieces{"", "a", "", ""}));
  EXPECT_EQ(Split("a||b|c||", "||"), (Pieces{"a", "b|c", ""}));
  EXPECT_EQ(Split("x|:|y|z", "|:|"), (Pieces{"x", "y|z"}));
  EXPECT_EQ(Split("|||", "||"), (Pieces{"", "|"}));
  EXPECT_EQ(Split("a,b", ""), Pieces{"a,b"});
}

}  // namespace
}  // namespace orvane
