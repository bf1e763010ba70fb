#include "core/session/TestListText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct TestListCase {
  std::string text;
  std::vector<TestListEntry> expected;
};

void PrintTo(const TestListCase& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ReadTestListTest : public testing::TestWithParam<TestListCase> {};

TEST_P(ReadTestListTest, ReadsRows) {
  EXPECT_EQ(ReadTestList(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReadTestListTest,
    testing::Values(
        TestListCase{"", {}}, TestListCase{"||||", {}},
        TestListCase{"T1|Algebra||T2|Geometry", {{"T1", "Algebra"}, {"T2", "Geometry"}}},
        TestListCase{"||T1|Algebra||", {{"T1", "Algebra"}}},
        // An entry without "|" has an empty name; parts after a second "|" are ignored.
        TestListCase{"T1||T2|Name|extra", {{"T1", ""}, {"T2", "Name"}}},
        // An identifier listed twice keeps its first row, whatever its letter case.
        TestListCase{"T1|First||t1|Second||T2|Other", {{"T1", "First"}, {"T2", "Other"}}}));

}  // namespace
}  // namespace orvane
