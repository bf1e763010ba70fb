/*
 * Tests ReadCsv, which splits text into records that each carry the line number they start on, and
 * CsvLine, which writes one record back with quoting. The cases cover CRLF line ends, skipped
 * empty lines, quoted separators, doubled quotes, quoted line breaks, a byte order mark and a
 * quote left open. CsvSeparator picks the separator from the text, and ReadCsv then takes it as an
 * argument.
 */
#include "core/util/CsvText.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Fields = std::vector<std::string>;

struct CsvCase {
  const char* name;
  std::string text;
  std::vector<CsvRecord> records;
};

class ReadCsvTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(ReadCsvTest, GivesEachRecordWithItsLine) {
  const CsvTable table = ReadCsv(GetParam().text);
  // A zero unclosedQuoteLine means every quote in the text was closed.
  EXPECT_FALSE(table.unclosedQuoteLine);
  ASSERT_EQ(table.records.size(), GetParam().records.size());
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    EXPECT_EQ(table.records[i].line, GetParam().records[i].line) << i;
    EXPECT_EQ(table.records[i].fields, GetParam().records[i].fields) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCsvTest,
    ::testing::Values(
        CsvCase{"Plain", "a,b\nc,d\n", {{1, Fields{"a", "b"}}, {2, Fields{"c", "d"}}}},
        CsvCase{"CrLfAndNoFinalLineEnd", "a,b\r\nc,d", {{1, Fields{"a", "b"}}, {2, {"c", "d"}}}},
        CsvCase{"EmptyFieldsKept", "a,,\n", {{1, Fields{"a", "", ""}}}},
        CsvCase{"EmptyLinesSkipped", "a\n\n\r\nb\n", {{1, Fields{"a"}}, {4, Fields{"b"}}}},
        CsvCase{"QuotedComma", "\"Smith, Ann\",x\n", {{1, Fields{"Smith, Ann", "x"}}}},
        CsvCase{"DoubledQuote", "\"say \"\"hi\"\"\"\n", {{1, Fields{"say \"hi\""}}}},
        CsvCase{"LineBreakInQuotesCountsLines",
                "\"two\nlines\",a\nb\n",
                {{1, Fields{"two\nlines", "a"}}, {3, Fields{"b"}}}},
        CsvCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFname\n", {{1, Fields{"name"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadCsvTest, ReportsAQuoteLeftOpen) {
  const CsvTable table = ReadCsv("a\nb,\"open\nc\n");
  EXPECT_EQ(table.unclosedQuoteLine, 2u);
}

TEST(CsvLineTest, QuotesOnlyTheFieldsThatNeedIt) {
  // A field is quoted when it holds the separator, a quote, a line break or a leading space. Each
  // line ends in CRLF, and an empty last field leaves only a trailing comma.
  EXPECT_EQ(CsvLine({"plain", "a,b", "say \"hi\"", "two\nlines", " padded", ""}),
            "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\" padded\",\r\n");
}

TEST(CsvLineTest, ReadsBackWhatItWrote) {
  const Fields fields{"Smith, Ann", "\"q\"", "x\r\ny", ""};
  const CsvTable table = ReadCsv(CsvLine(fields));
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.records[0].fields, fields);
}

// Spreadsheets where "," is the decimal comma write ";" between the fields.
TEST(CsvTextTest, ReadsSemicolonSeparatedTextAndTellsTheSeparator) {
  const std::string semicolons = "name;alias\nann;\"Smith; Ann\"\n";
  EXPECT_EQ(CsvSeparator(semicolons), ';');
  // With commas in the header a later semicolon does not switch the separator, and text with
  // neither separator falls back to ','.
  EXPECT_EQ(CsvSeparator("name,alias\nann;x\n"), ',');
  EXPECT_EQ(CsvSeparator("name\n"), ',');
  const CsvTable table = ReadCsv(semicolons, ';');
  ASSERT_EQ(table.records.size(), 2u);
  EXPECT_EQ(table.records[1].fields, (std::vector<std::string>{"ann", "Smith; Ann"}));
}

}  // namespace
}  // namespace orvane
