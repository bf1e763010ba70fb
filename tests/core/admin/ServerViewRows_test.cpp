// The server view's rows: every field as received, one row per test taker in the order first
// reported.
#include "core/admin/ServerViewRows.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using Cells = std::array<std::string, ServerViewRow::kColumns>;

FeedChange Apply(ServerViewRows& rows, const char* kind, const char* data) {
  return rows.Apply(ReadFeedKind(kind), ShowTestProgressRecord(ReadTestProgressRecord(data)));
}

TEST(ServerViewRowsTest, ReportsShowEveryFieldAsReceived) {
  ServerViewRows rows;
  EXPECT_EQ(Apply(rows, "UserUpdate", "bob||3||What is 2+2?||4||True||1"), FeedChange::Added);
  EXPECT_EQ(rows.Find("bob")->row.cells, (Cells{"bob", "3", "What is 2+2?", "4", "True", "1"}));
  // A short record shows as far as it goes.
  EXPECT_EQ(Apply(rows, "UserAdd", "bob||4"), FeedChange::Updated);
  EXPECT_EQ(rows.Find("bob")->row.cells, (Cells{"bob", "4", "", "", "", ""}));
}

TEST(ServerViewRowsTest, RemovingAnUnlistedTakerChangesNothing) {
  ServerViewRows rows;
  Apply(rows, "UserAdd", "bob||1||Q||A||False||2");
  EXPECT_EQ(Apply(rows, "UserRemove", "carol||||||||||"), FeedChange::None);
  EXPECT_EQ(Apply(rows, "AddUser", "dan||1||Q||A||False||2"), FeedChange::None);
  EXPECT_EQ(rows.Count(), 1u);
  EXPECT_EQ(Apply(rows, "UserRemove", "bob"), FeedChange::Removed);
  EXPECT_EQ(rows.Count(), 0u);
}

}  // namespace
}  // namespace orvane
