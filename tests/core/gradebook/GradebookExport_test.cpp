#include "core/gradebook/GradebookExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// The expected file: the header line, then these lines, each ended by CR LF.
std::string FileOf(const std::vector<std::string>& rowLines) {
  std::string text = "User\tDate\tTest\tScore\tMax Score\tGrade\r\n";
  for (const std::string& line : rowLines) text += line + "\r\n";
  return text;
}

GradebookRow RowWithScore(const std::string& score, const std::string& grade) {
  return GradebookRow{"ID#1", "ann", "12/16/2026", "Algebra", score, "", grade};
}

TEST(GradebookExportTest, HeaderThenOneCrLfLinePerRowInTheGivenOrder) {
  const std::vector<GradebookRow> rows{
      {"ID#1", "ann", "12/16/2026 9:30", "Algebra", "7/8", "87%", "B"},
      {"ID#2", "bob", "12/16/2026 9:40", "Algebra", "8/8", "100%", "A+"},
      {"ID#3", "cy", "12/16/2026 9:50", "Essay", "Pass", "", ""}};
  EXPECT_EQ(GradebookExportText(rows), FileOf({"ann\t12/16/2026 9:30\tAlgebra\t7\t8\tB",
                                               "bob\t12/16/2026 9:40\tAlgebra\t8\t8\tA+",
                                               "cy\t12/16/2026 9:50\tEssay\tPass\t\t"}));
  EXPECT_EQ(GradebookExportText({}), FileOf({}));
}

TEST(GradebookExportTest, ScoreSplitsIntoScoreAndMaxScoreAtTheFirstTwoSlashes) {
  const std::pair<std::string, std::string> cases[] = {{"7/8", "7\t8"},   {"Pass", "Pass\t"},
                                                       {"1/2/3", "1\t2"}, {"/8", "\t8"},
                                                       {"", "\t"},        {"7/", "7\t"}};
  for (const auto& [score, fields] : cases) {
    EXPECT_EQ(GradebookExportText({RowWithScore(score, "X")}),
              FileOf({"ann\t12/16/2026\tAlgebra\t" + fields + "\tX"}))
        << score;
  }
}

// The file has no quoting: a tab or line break in a field would make a column or a row.
TEST(GradebookExportTest, TabsAndLineBreaksInsideAFieldBecomeSpaces) {
  const GradebookRow row{"ID#1", "a\tb", "x\r\ny", "T\nz", "7/8", "87%", "B"};
  EXPECT_EQ(GradebookExportText({row}), FileOf({"a b\tx  y\tT z\t7\t8\tB"}));
}

// The rows hold the wire's 8-bit characters; they are written byte for byte.
TEST(GradebookExportTest, EightBitCharactersAreWrittenAsTheyAre) {
  const GradebookRow row{"ID#1", "Jos\xE9", "t", "\x80uro", "1/2", "50%", "F"};
  EXPECT_EQ(GradebookExportText({row}), FileOf({"Jos\xE9\tt\t\x80uro\t1\t2\tF"}));
}

}  // namespace
}  // namespace orvane
