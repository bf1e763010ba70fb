/*
 * Checks GradebookRowOf, which turns a parsed gradebook record into the cells of a results row.
 * The cells are a key of "ID#" plus the record id, then user, date, test, score, percentage and
 * letter grade. A record carrying the UNUSED marker shows points/weight. It gets a percentage and
 * grade only when both parts read as numbers and give a finite percentage. A custom score is shown
 * as it stands, with no percentage. ResultsCaption and CellNumber, the number read at the start of
 * a cell, are checked beside it.
 */
#include "core/gradebook/GradebookRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/gradebook/GradebookRecord.h"

namespace orvane {
namespace {

struct RowCase {
  std::string record;
  std::string score;
  std::string percent;
  std::string grade;
};

void PrintTo(const RowCase& row, std::ostream* out) {
  *out << '"' << row.record << '"';
}

class GradebookRowTest : public testing::TestWithParam<RowCase> {};

// The percentage is rounded down before the grade is read from it, exactly 100 alone is "A+",
// and a percentage above 100 is an "A".
TEST_P(GradebookRowTest, ScorePercentAndGrade) {
  const GradebookRow row = GradebookRowOf(ReadGradebookRecord(GetParam().record));
  EXPECT_EQ(row.score, GetParam().score);
  EXPECT_EQ(row.percent, GetParam().percent);
  EXPECT_EQ(row.grade, GetParam().grade);
}

// Worked values: 7/8 is 87.5, cut to 87, a B. 599/1000 is 59.9, cut to 59, an F. 9/8 is 112.5,
// shown as 112 and graded A.
INSTANTIATE_TEST_SUITE_P(
    Records, GradebookRowTest,
    testing::Values(RowCase{"1|t|ann|Algebra|7|8|UNUSED", "7/8", "87%", "B"},
                    RowCase{"2|t|ann|Algebra|8|8|UNUSED", "8/8", "100%", "A+"},
                    RowCase{"3|t|ann|Algebra|9|8|UNUSED", "9/8", "112%", "A"},
                    RowCase{"4|t|ann|Algebra|599|1000|UNUSED", "599/1000", "59%", "F"},
                    RowCase{"5|t|ann|Algebra|9|10|UNUSED", "9/10", "90%", "A"},
                    RowCase{"6|t|ann|Algebra|0|5|UNUSED", "0/5", "0%", "F"},
                    // Weights may be decimals.
                    RowCase{"7|t|ann|Algebra|7.5|10|UNUSED", "7.5/10", "75%", "C"},
                    // Answer keys can take points away.
                    RowCase{"8|t|ann|Algebra|-1|4|UNUSED", "-1/4", "-25%", "F"},
                    // A custom score stands alone, even one that looks like a fraction.
                    RowCase{"9|t|ann|Essay|0|0|Pass", "Pass", "", ""},
                    RowCase{"10|t|ann|Essay|7|8|3/4", "3/4", "", ""},
                    // What cannot give a percentage shows the score as far as it goes.
                    RowCase{"11|t|ann|Algebra|7|0|UNUSED", "7/0", "", ""},
                    RowCase{"12|t|ann|Algebra|seven|8|UNUSED", "seven/8", "", ""},
                    RowCase{"13|t|ann|Algebra||8|UNUSED", "/8", "", ""},
                    RowCase{"14|t|ann|Algebra|1e300|1e-300|UNUSED", "1e300/1e-300", "", ""},
                    RowCase{"15|t|ann", "", "", ""}));

// The date text passes through as read, and the key is "ID#" followed by the record's first field.
TEST(GradebookRowTest, KeyAndTextCellsComeFromTheirFields) {
  const GradebookRow row =
      GradebookRowOf(ReadGradebookRecord("42|12/16/2026 9:30|ann|Alg|1|2|UNUSED"));
  EXPECT_EQ(row, (GradebookRow{"ID#42", "ann", "12/16/2026 9:30", "Alg", "1/2", "50%", "F"}));
}

// The count goes into the caption as given, so a single record also reads "Records".
TEST(GradebookRowTest, CaptionCountsTheRecords) {
  EXPECT_EQ(ResultsCaption(3), "Search Results: (3 Records Found)");
  EXPECT_EQ(ResultsCaption(1), "Search Results: (1 Records Found)");
}

// CellNumber reads the number leading a cell such as "87%" or "7/8", and a bare "12" reads too. A
// cell that does not start with a number gives none.
TEST(GradebookRowTest, CellNumberIsTheNumberBeforeTheSlashOrPercent) {
  const std::pair<const char*, std::optional<double>> cases[] = {{"87%", 87},
                                                                 {"7/8", 7},
                                                                 {"7.5/10", 7.5},
                                                                 {"-25%", -25},
                                                                 {"Pass", std::nullopt},
                                                                 {"", std::nullopt},
                                                                 {"/8", std::nullopt},
                                                                 {"12", 12}};
  for (const auto& [cell, number] : cases) EXPECT_EQ(CellNumber(cell), number) << cell;
}

}  // namespace
}  // namespace orvane
