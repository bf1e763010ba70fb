// The rows of a live administration list: which reports list, update and remove a user, and
// how their cells compare when the list is sorted.
#include "core/admin/FeedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

/// A row that is its user's name and one value.
struct NamedValue {
  std::string name;
  std::string value;
  const std::string& Name() const { return name; }
};

TEST(FeedRowsTest, ReportKindsPutRemoveOrAreIgnored) {
  EXPECT_EQ(ReadFeedKind("UserAdd"), FeedKind::Put);
  EXPECT_EQ(ReadFeedKind("UserUpdate"), FeedKind::Put);
  EXPECT_EQ(ReadFeedKind("UserRemove"), FeedKind::Remove);
  // The help desk's words and other letter cases belong to no report of these feeds.
  for (const char* other : {"AddUser", "RemoveUser", "useradd", "", "UserAdd "}) {
    EXPECT_EQ(ReadFeedKind(other), FeedKind::Ignored) << other;
  }
}

TEST(FeedRowsTest, OneRowPerUserInTheOrderFirstReported) {
  FeedRows<NamedValue> rows;
  EXPECT_EQ(rows.Apply(FeedKind::Put, {"bob", "b1"}), FeedChange::Added);
  EXPECT_EQ(rows.Apply(FeedKind::Put, {"ann", "a1"}), FeedChange::Added);
  // A second report of a listed user, whatever the letter case of his name, updates his row and
  // keeps its place.
  EXPECT_EQ(rows.Apply(FeedKind::Put, {"BOB", "b2"}), FeedChange::Updated);
  ASSERT_EQ(rows.Count(), 2u);
  EXPECT_EQ(rows.Find("bob")->row.value, "b2");
  EXPECT_LT(rows.Find("bob")->arrival, rows.Find("ann")->arrival);
}

TEST(FeedRowsTest, RemovingAnUnlistedUserOrAReportWithoutANameChangesNothing) {
  FeedRows<NamedValue> rows;
  rows.Apply(FeedKind::Put, {"ann", "a1"});
  EXPECT_EQ(rows.Apply(FeedKind::Remove, {"carol", ""}), FeedChange::None);
  EXPECT_EQ(rows.Apply(FeedKind::Put, {"", "nameless"}), FeedChange::None);
  EXPECT_EQ(rows.Apply(FeedKind::Ignored, {"dan", "d1"}), FeedChange::None);
  EXPECT_EQ(rows.Count(), 1u);
  EXPECT_EQ(rows.Apply(FeedKind::Remove, {"Ann", ""}), FeedChange::Removed);
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.Find("ann"), nullptr);
}

TEST(FeedRowsTest, ClearingStartsTheListAgain) {
  FeedRows<NamedValue> rows;
  rows.Apply(FeedKind::Put, {"ann", "a1"});
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.Apply(FeedKind::Put, {"ann", "a2"}), FeedChange::Added);
}

TEST(FeedRowsTest, CellsCompareAsNumbersWhenBothAreNumbersElseAsText) {
  struct Case {
    const char* left;
    const char* right;
    int order;
  };
  for (const Case& check : {Case{"9", "10", -1}, Case{"10", "9", 1}, Case{"2", "2.0", 0},
                            Case{"No", "Yes", -1}, Case{"Yes", "No", 1}, Case{"No", "No", 0},
                            Case{"", "1", -1}, Case{"10", "9a", -1}, Case{"B", "a", -1}}) {
    EXPECT_EQ(CompareFeedCells(check.left, check.right), check.order)
        << check.left << " / " << check.right;
  }
}

}  // namespace
}  // namespace orvane
