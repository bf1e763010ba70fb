/*
 * Runs each account-field check over a table of values. An empty returned string means the value
 * was accepted, and a non-empty one is the reason it was refused. The table covers user names,
 * group names, passwords, aliases, permission lists and test ids.
 */
#include "server/service/accounts/AccountRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane::server {
namespace {

struct RuleCase {
  const char* rule;
  // Every check takes a string_view and returns its reason; wrapping them in std::function lets
  // the different functions share one table.
  std::function<std::string(std::string_view)> check;
  std::string value;
  bool accepted;
};

class AccountRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AccountRulesTest, AcceptsOrGivesAReason) {
  const std::string reason = GetParam().check(GetParam().value);
  // The reason is printed on failure, so an unexpected refusal shows why it happened.
  EXPECT_EQ(reason.empty(), GetParam().accepted)
      << GetParam().rule << " '" << GetParam().value << "': " << reason;
}

// User names refuse empty, bar, comma, "PC/", the "*NEW USER*" marker, leading space, tab and 65
// characters. Passwords allow comma, bar and space but not line breaks, empty or 1025 characters.
// Permissions need non-empty comma-separated fields of digits. Test ids refuse "../".
INSTANTIATE_TEST_SUITE_P(
    Rules, AccountRulesTest,
    ::testing::Values(
        RuleCase{"user", CheckUserName, "j.smith", true},
        RuleCase{"user", CheckUserName, "Anne Marie", true},
        RuleCase{"user", CheckUserName, "", false}, RuleCase{"user", CheckUserName, "a|b", false},
        RuleCase{"user", CheckUserName, "a,b", false},
        RuleCase{"user", CheckUserName, "PC/a", false},
        RuleCase{"user", CheckUserName, "*NEW USER*", false},
        RuleCase{"user", CheckUserName, " padded", false},
        RuleCase{"user", CheckUserName, "tab\there", false},
        RuleCase{"user", CheckUserName, std::string(65, 'a'), false},
        RuleCase{"group", CheckGroupName, "Class 7/B", true},
        RuleCase{"group", CheckGroupName, "A,B", false},
        RuleCase{"password", CheckPassword, "p,a|s s", true},
        RuleCase{"password", CheckPassword, "", false},
        RuleCase{"password", CheckPassword, "two\r\nlines", false},
        RuleCase{"password", CheckPassword, std::string(1025, 'p'), false},
        RuleCase{"alias", CheckAlias, "", true}, RuleCase{"alias", CheckAlias, "Smith, J", false},
        RuleCase{"permissions", CheckPermissions, "1,0,0", true},
        RuleCase{"permissions", CheckPermissions, "1", true},
        RuleCase{"permissions", CheckPermissions, "", false},
        RuleCase{"permissions", CheckPermissions, "1,,0", false},
        RuleCase{"permissions", CheckPermissions, "1,0,", false},
        RuleCase{"permissions", CheckPermissions, "yes", false},
        RuleCase{"test id", CheckTestId, "demo-arithmetic_2.1", true},
        RuleCase{"test id", CheckTestId, "", false}, RuleCase{"test id", CheckTestId, "a|b", false},
        RuleCase{"test id", CheckTestId, "../etc", false}));

}  // namespace
}  // namespace orvane::server
