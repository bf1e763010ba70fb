/*
 * Checks the gradebook wire texts: search results, the search query and search dates. Results are
 * CR LF separated lines of "|" fields. Blank lines are skipped, short lines are padded with empty
 * fields, and everything past the sixth bar stays in the custom score. The query is four fields,
 * each ended by a bar. Dates read as month/day/year or ISO year-month-day and are written without
 * leading zeros.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/gradebook/GradebookQuery.h"
#include "core/gradebook/GradebookRecord.h"

namespace orvane {
namespace {

TEST(GradebookRecordTest, ReadsResultsLineByLine) {
  const auto records = ReadGradebookResults(
      "7|2026-12-16 09:30:00|bob|Algebra|7|8|UNUSED\r\n"
      "8|2026-12-16 10:00:00|ann|Essay|||Pass|with merit\r\n\r\n"
      "9|short");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0],
            (GradebookRecord{"7", "2026-12-16 09:30:00", "bob", "Algebra", "7", "8", "UNUSED"}));
  EXPECT_TRUE(records[0].IsStandardScore());
  EXPECT_EQ(records[1].customScore, "Pass|with merit");
  EXPECT_FALSE(records[1].IsStandardScore());
  EXPECT_EQ(records[2], (GradebookRecord{"9", "short", "", "", "", "", ""}));
  EXPECT_TRUE(ReadGradebookResults("").empty());
  EXPECT_EQ(ReadGradebookResults(WriteGradebookResults(records)), records);
}

TEST(GradebookQueryTest, FourFieldsEachEndedByABar) {
  const GradebookQuery query{"1/1/1900", "12/16/2026", "bob", "Algebra"};
  EXPECT_EQ(WriteGradebookQuery(query), "1/1/1900|12/16/2026|bob|Algebra|");
  EXPECT_EQ(ReadGradebookQuery("1/1/1900|12/16/2026|bob|Algebra|"), query);
  // Only the first three bars split, so the last field may itself hold bars.
  EXPECT_EQ(ReadGradebookQuery("|||A|B|"), (GradebookQuery{"", "", "", "A|B"}));
  // Text lacking the final bar, or with fewer than four fields, is rejected as a whole.
  for (const char* bad : {"", "1/1/1900|12/16/2026|bob|Algebra", "a|b|c"}) {
    EXPECT_EQ(ReadGradebookQuery(bad), std::nullopt) << bad;
  }
}

struct DateCase {
  std::string text;
  std::optional<CalendarDate> date;
};

void PrintTo(const DateCase& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ReadSearchDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(ReadSearchDateTest, ReadsMonthFirstOrIsoDates) {
  EXPECT_EQ(ReadSearchDate(GetParam().text), GetParam().date);
}

// Two-digit years map 26 to 2026 and 99 to 1999. A day that does not exist, such as February 29 of
// 2023, is rejected. So are month 13, dots, five-digit years and a two-digit ISO year.
INSTANTIATE_TEST_SUITE_P(
    Dates, ReadSearchDateTest,
    testing::Values(DateCase{"1/1/1900", CalendarDate{1900, 1, 1}},
                    DateCase{"12/16/2026", CalendarDate{2026, 12, 16}},
                    DateCase{"02/29/2024", CalendarDate{2024, 2, 29}},
                    DateCase{"12/16/26", CalendarDate{2026, 12, 16}},
                    DateCase{"1/2/99", CalendarDate{1999, 1, 2}},
                    DateCase{"2026-12-16", CalendarDate{2026, 12, 16}},
                    DateCase{"2/29/2023", std::nullopt}, DateCase{"13/1/2026", std::nullopt},
                    DateCase{"16.12.2026", std::nullopt}, DateCase{"1/1", std::nullopt},
                    DateCase{"a/b/c", std::nullopt}, DateCase{"1/1/20266", std::nullopt},
                    DateCase{"", std::nullopt}, DateCase{"26-12-16", std::nullopt}));

TEST(WriteSearchDateTest, NoLeadingZerosAndFourDigitYears) {
  EXPECT_EQ(WriteSearchDate({1900, 1, 1}), "1/1/1900");
  EXPECT_EQ(WriteSearchDate({2026, 12, 9}), "12/9/2026");
  EXPECT_EQ(ReadSearchDate(WriteSearchDate({2031, 7, 4})), (CalendarDate{2031, 7, 4}));
}

}  // namespace
}  // namespace orvane
