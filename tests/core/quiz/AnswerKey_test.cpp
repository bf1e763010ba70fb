/*
 * Tests ParseAnswerKey, which turns a key string into entries and checks the fields of each entry
 * against the question type passed as its second argument (3 for typed questions, 4 for check-all,
 * as in the Question tests). It also tests CheckListRows and CheckedTexts, which build check-all
 * rows from a key and a stored comma-separated answer and then join the ticked rows back together.
 */
#include "core/quiz/AnswerKey.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AnswerKeyTest, EntriesWithTooFewFieldsOrUnreadableValuesAreSkipped) {
  // Type 3 needs a text and readable points. "b" has no points and "c;x" has unreadable points, so
  // only "a" and "d" remain; a field after the points is tolerated, and "2.9" yields 2 points.
  const std::vector<AnswerKeyEntry> typed = ParseAnswerKey("a;1<FILL>b<FILL>c;x<FILL>d;2.9;z", 3);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[0].text, "a");
  EXPECT_EQ(typed[1].text, "d");
  EXPECT_EQ(typed[1].points, 2);
  const std::vector<AnswerKeyEntry> checkAll =
      ParseAnswerKey("a;1<FILL>b;-1;TRUE<FILL>c;1;perhaps", 4);
  ASSERT_EQ(checkAll.size(), 1u);
  EXPECT_EQ(checkAll[0].points, -1);
  EXPECT_TRUE(checkAll[0].mustBeChecked);
}

TEST(AnswerKeyTest, CheckListShowsEveryEntryAndChecksByContainedText) {
  const std::vector<CheckListRow> rows =
      CheckListRows("Red;1;True<FILL>Re;1;False<FILL>Blue", "Red,Green");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "Red");
  EXPECT_TRUE(rows[0].checked);
  EXPECT_EQ(rows[1].text, "Re");
  EXPECT_TRUE(rows[1].checked);  // contained in "Red"
  EXPECT_EQ(rows[2].text, "Blue");
  EXPECT_FALSE(rows[2].checked);
  // Only ticked rows are joined, with commas, in row order.
  EXPECT_EQ(CheckedTexts(rows), "Red,Re");
  EXPECT_FALSE(CheckListRows("Red;1;True", "red")[0].checked);  // letter case counts here
}

}  // namespace
}  // namespace orvane
