/*
 * Checks HasPermission, which picks one entry of a comma-separated flag list by its zero-based
 * index.
 */
#include "core/session/Permissions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane {
namespace {

struct PermissionCase {
  std::string permissions;
  int perm;
  bool expected;
};

void PrintTo(const PermissionCase& row, std::ostream* out) {
  *out << '"' << row.permissions << "\" flag " << row.perm;
}

class HasPermissionTest : public testing::TestWithParam<PermissionCase> {};

TEST_P(HasPermissionTest, FlagReadsAsTheNumberOne) {
  EXPECT_EQ(HasPermission(GetParam().permissions, GetParam().perm), GetParam().expected)
      << '"' << GetParam().permissions << "\" flag " << GetParam().perm;
}

// An entry counts only if it reads as the number one, so 1.0 and a padded 1 pass while 2, -1, True
// and x fail. An empty list, or an index out of range (including -1), gives false.
INSTANTIATE_TEST_SUITE_P(
    Flags, HasPermissionTest,
    testing::Values(PermissionCase{"1,0,0", 0, true}, PermissionCase{"0,1,0", 0, false},
                    PermissionCase{"0,1,0", 1, true}, PermissionCase{"1", 0, true},
                    PermissionCase{"1.0,0", 0, true}, PermissionCase{" 1 ,0", 0, true},
                    PermissionCase{"2,0", 0, false}, PermissionCase{"-1,0", 0, false},
                    PermissionCase{"x,1", 0, false}, PermissionCase{"True,0", 0, false},
                    PermissionCase{"", 0, false}, PermissionCase{"1,0", 2, false},
                    PermissionCase{"1,0", -1, false}));

}  // namespace
}  // namespace orvane
