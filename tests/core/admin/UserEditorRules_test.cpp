// The user editor's rules without its window: its mode, the names that stay, and the entries
// that cannot travel in a record.
#include "core/admin/UserEditorRules.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The new-user mode needs the exact key string. The same letters in lower case open an edit of a
// user by that name, so the comparison counts letter case.
TEST(UserEditorRulesTest, TheNewUserKeyOpensANewUser) {
  EXPECT_EQ(EditModeFor("*NEW USER*"), UserEditMode::NewUser);
  EXPECT_EQ(EditModeFor("bob"), UserEditMode::EditUser);
  EXPECT_EQ(EditModeFor("*new user*"), UserEditMode::EditUser);
}

// Only the two capitalised names keep their names. "admin" in lower case, an ordinary name and the
// empty name do not, so the match is exact.
TEST(UserEditorRulesTest, AdminAndDefaultKeepTheirNames) {
  EXPECT_TRUE(KeepsUserName("Admin"));
  EXPECT_TRUE(KeepsUserName("Default"));
  for (const char* other : {"admin", "Guest1", "bob", ""}) EXPECT_FALSE(KeepsUserName(other));
}

// An empty user name is refused, but an empty alias passes. A comma is refused in either field,
// each with its own message.
TEST(UserEditorRulesTest, ANameOrAliasWithACommaOrAnEmptyNameIsRefused) {
  struct Case {
    const char* name;
    const char* alias;
    std::optional<std::string> problem;
  };
  for (const Case& check : {
           Case{"rob", "Rob Roe", std::nullopt},
           Case{"rob", "", std::nullopt},
           Case{"", "Rob Roe", "Please enter a user name."},
           Case{"rob,roe", "", "The user name cannot contain a comma."},
           Case{"rob", "Roe, Rob", "The alias cannot contain a comma."},
       }) {
    // The third argument is the word the alias message uses: with "alias" it reads "The alias
    // cannot contain a comma.", and with "name" it reads "The name cannot contain a comma.".
    EXPECT_EQ(UserFieldsProblem(check.name, check.alias, "alias"), check.problem)
        << check.name << " / " << check.alias;
  }
  EXPECT_EQ(UserFieldsProblem("rob", "Roe, Rob", "name"), "The name cannot contain a comma.");
}

// Only EditUser accepts an empty password, which keeps the stored one. NewUser and Registration
// both ask for a password, and any non-empty password passes.
TEST(UserEditorRulesTest, OnlyAnEditedUserMayKeepHisPasswordByLeavingItEmpty) {
  EXPECT_EQ(PasswordProblem(UserEditMode::EditUser, ""), std::nullopt);
  EXPECT_EQ(PasswordProblem(UserEditMode::NewUser, ""), "Please enter a password.");
  EXPECT_EQ(PasswordProblem(UserEditMode::Registration, ""), "Please enter a password.");
  EXPECT_EQ(PasswordProblem(UserEditMode::NewUser, "s3cret!"), std::nullopt);
}

}  // namespace
}  // namespace orvane
