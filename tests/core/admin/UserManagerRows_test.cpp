// The user manager's rules without its window: the cells a feed record shows, the rows the
// reports build, and what the menus offer for the selected user.
#include "core/admin/UserManagerRows.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using Cells = std::array<std::string, UserManagerRow::kColumns>;

TEST(UserManagerRowsTest, ARecordShowsItsFieldsWithTheAliasBeforeTheName) {
  EXPECT_EQ(ShowUserManagerRecord(ReadUserManagerRecord("alee||3||True||T1||4||Answering||Ann Lee"))
                .cells,
            (Cells{"alee", "Ann Lee (alee)", "3", "Yes", "T1", "4", "Answering"}));
  // Without an alias the bare name shows; anything but a truth read as true is "No".
  EXPECT_EQ(ShowUserManagerRecord(ReadUserManagerRecord("bob||0||False||||||Logged out||")).cells,
            (Cells{"bob", "bob", "0", "No", "", "", "Logged out"}));
  // A short record shows as far as it goes.
  EXPECT_EQ(ShowUserManagerRecord(ReadUserManagerRecord("carol||2")).cells,
            (Cells{"carol", "carol", "2", "No", "", "", ""}));
}

TEST(UserManagerRowsTest, ReportsListUpdateAndRemoveUsers) {
  UserManagerRows rows;
  const auto apply = [&rows](const char* kind, const char* data) {
    return rows.Apply(ReadFeedKind(kind), ShowUserManagerRecord(ReadUserManagerRecord(data)));
  };
  // An update for a user not yet listed lists him.
  EXPECT_EQ(apply("UserUpdate", "alee||3||True||T1||4||Answering||Ann Lee"), FeedChange::Added);
  EXPECT_EQ(apply("UserAdd", "alee||4||False||||||Scored||Ann Lee"), FeedChange::Updated);
  EXPECT_EQ(rows.Find("alee")->row.cells[3], "No");
  EXPECT_EQ(apply("Refresh", "bob||0||True||||||||"), FeedChange::None);
  EXPECT_EQ(apply("UserRemove", "bob"), FeedChange::None);
  EXPECT_EQ(apply("UserAdd", ""), FeedChange::None);
  EXPECT_EQ(apply("UserRemove", "alee||||||||||||"), FeedChange::Removed);
  EXPECT_EQ(rows.Count(), 0u);
}

TEST(UserManagerRowsTest, MenuStatesProtectTheBuiltInAccounts) {
  struct Case {
    const char* name;
    const char* scores;
    UserMenuStates states;  // edit, delete, gradebook
  };
  for (const Case& check : {
           Case{"alee", "3", {true, true, true}},
           Case{"alee", "0", {true, true, false}},
           Case{"alee", "", {true, true, false}},
           Case{"alee", "many", {true, true, false}},
           Case{"Admin", "5", {false, false, true}},
           Case{"Guest1", "0", {false, false, false}},
           Case{"Guest", "1", {false, false, true}},
           Case{"Default", "2", {true, false, true}},
           // Names compare exactly, letter case counting.
           Case{"admin", "0", {true, true, false}},
           Case{"guest1", "0", {true, true, false}},
           Case{"Gues", "0", {true, true, false}},
           Case{"default", "0", {true, true, false}},
           Case{"Administrator", "0", {true, true, false}},
       }) {
    EXPECT_EQ(UserMenuStatesFor(check.name, check.scores), check.states)
        << check.name << " with " << check.scores << " scores";
  }
}

}  // namespace
}  // namespace orvane
