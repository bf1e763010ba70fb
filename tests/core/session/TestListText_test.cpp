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

struct WrittenListCase {
  std::vector<TestListEntry> entries;
  std::string text;
};

void PrintTo(const WrittenListCase& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class WriteTestListTest : public testing::TestWithParam<WrittenListCase> {};

TEST_P(WriteTestListTest, WritesWhatTheReaderReadsBack) {
  EXPECT_EQ(WriteTestList(GetParam().entries), GetParam().text);
  EXPECT_EQ(ReadTestList(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WriteTestListTest,
    testing::Values(WrittenListCase{{}, ""}, WrittenListCase{{{"T1", "Algebra"}}, "T1|Algebra"},
                    WrittenListCase{{{"T1", "Algebra"}, {"T2", "Geometry"}},
                                    "T1|Algebra||T2|Geometry"},
                    // A test without a name is written without "|": "T1|||T2" would read as
                    // "T1" and a test named "T2" without an identifier.
                    WrittenListCase{{{"T1", ""}, {"T2", "Geometry"}}, "T1||T2|Geometry"},
                    WrittenListCase{{{"math-1.b", "Sums & Products (Part A)"}},
                                    "math-1.b|Sums & Products (Part A)"}));

}  // namespace
}  // namespace orvane
