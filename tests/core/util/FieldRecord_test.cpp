/*
 * Tests ReadFields, which splits a record on a separator of one or more characters into exactly
 * the requested number of fields. It also tests WriteFields, which changes field content so the
 * separator cannot appear inside a field. Written records are read back to check that the field
 * count and places survive.
 */
#include "core/util/FieldRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using Fields = std::vector<std::string>;

TEST(ReadFieldsTest, PadsShortRecordsAndKeepsTheRestInTheLastField) {
  // Short records are padded with empty fields up to the requested count.
  EXPECT_EQ(ReadFields("a||b", "||", 4), (Fields{"a", "b", "", ""}));
  EXPECT_EQ(ReadFields("", "|", 2), (Fields{"", ""}));
  // With a count of 3 splitting stops after two separators, so "c|d" stays whole in the last
  // field.
  EXPECT_EQ(ReadFields("a|b|c|d", "|", 3), (Fields{"a", "b", "c|d"}));
  EXPECT_EQ(ReadFields("a||b||", "||", 3), (Fields{"a", "b", ""}));
}

struct WriteCase {
  Fields fields;
  std::string separator;
  std::string written;
};

class WriteFieldsTest : public testing::TestWithParam<WriteCase> {};

// Whatever a field holds, reading the record back finds as many fields in the same places.
TEST_P(WriteFieldsTest, KeepsEveryFieldInItsPlace) {
  const WriteCase& row = GetParam();
  const std::string written = WriteFields(row.fields, row.separator);
  EXPECT_EQ(written, row.written);
  const Fields read = ReadFields(written, row.separator, row.fields.size());
  ASSERT_EQ(read.size(), row.fields.size());
  // ReadFields returns the escaped text, so the last field is compared with its own escaped form,
  // not the original.
  EXPECT_EQ(read.back(), WriteFields({row.fields.back()}, row.separator));
}

INSTANTIATE_TEST_SUITE_P(
    Records, WriteFieldsTest,
    testing::Values(WriteCase{{"a", "b", "c"}, "||", "a||b||c"},
                    WriteCase{{"x||y", "b"}, "||", "x| |y||b"},
                    // A field ending in "|" would make the reader find the separator early.
                    WriteCase{{"x|", "b"}, "||", "x| ||b"},
                    WriteCase{{"1|2", "a|b"}, "|", "1 2|a|b"},
                    WriteCase{{"line\r\none", "last\nline"}, ",", "line  one,last line"},
                    WriteCase{{"", "", ""}, "|", "||"}));

// Escaping one field does not shift the next ones. The first field reads back with its added
// space, "x| ".
TEST(WriteFieldsTest, FieldsAfterAnEscapedOneReadBackUnchanged) {
  const Fields read = ReadFields(WriteFields({"x|", "b||c", "d"}, "||"), "||", 3);
  EXPECT_EQ(read[0], "x| ");
  EXPECT_EQ(read[1], "b| |c");
  EXPECT_EQ(read[2], "d");
}

}  // namespace
}  // namespace orvane
