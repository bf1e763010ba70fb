/*
 * Tests TestImporter::Prepare, which takes a document's text, a requested test id and a file name
 * and returns a PreparedTest holding the record to store, a refusal in error, and the checker's
 * problems. The cases show it turns line ends into CR LF, drops a byte order mark and converts
 * UTF-8 to Windows-1252, and takes the id from the {TESTID} line, else from the request, else from
 * the file name, appending that line when it is missing. The name comes from the {HEADER} line.
 */
#include "server/app/TestImporter.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

TEST(TestImporterTest, NamesTestFromHeaderAndKeepsItsIdentifierLine) {
  auto prepared = TestImporter::Prepare("{HEADER}|Algebra|0\n{TESTID}|alg-1\r\nq1|x\n", "", "file");
  ASSERT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.test.id, "alg-1");
  EXPECT_EQ(prepared.test.name, "Algebra");
  // Lone line feeds become CR LF; existing CR LF stay single.
  EXPECT_EQ(prepared.test.document, "{HEADER}|Algebra|0\r\n{TESTID}|alg-1\r\nq1|x\r\n");
}

TEST(TestImporterTest, MissingIdentifierLineIsAddedFromRequestOrFileName) {
  // With neither a header nor an id line, the file name serves as both id and name, and the
  // appended {TESTID} line comes after the last line, which itself gains a CR LF.
  auto fromFile = TestImporter::Prepare("q1|x", "", "chapter1");
  ASSERT_EQ(fromFile.error, "");
  EXPECT_EQ(fromFile.test.id, "chapter1");
  EXPECT_EQ(fromFile.test.name, "chapter1");
  EXPECT_EQ(fromFile.test.document, "q1|x\r\n{TESTID}|chapter1\r\n");

  // A requested id takes precedence over the file name when the document has no id line.
  auto requested = TestImporter::Prepare("{HEADER}|T\r\nq1|x\r\n", "exam-7", "chapter1");
  EXPECT_EQ(requested.test.id, "exam-7");
  EXPECT_EQ(requested.test.document, "{HEADER}|T\r\nq1|x\r\n{TESTID}|exam-7\r\n");
}

TEST(TestImporterTest, ScriptLinesAndPagesAreStoredAsWritten) {
  // Trigger and variable lines split on "|:|", pages carry quotes and escaped codes: the
  // importer changes line ends and nothing else, or the scripts would no longer run.
  const std::string lines[] = {
      "{HEADER}|Scripts|0|600",
      "{TESTID}|scripts-1",
      "{VARIABLES}|:|box,5,|:|clock,2,elapsed",
      "{TRIGGER}|:|Start/Ask|:|note|:|1,1|:|Go;0;|:||:|Say;0;DispMessage(a%70b%65 c)|:|",
      "page|<p><a href=\"code:hint\">hint</a> 50%25 &amp; more</p>|1|1|1||A|B||||0|0|1|",
  };
  // The same lines are joined twice, with LF and with CR LF, so the only change the test allows is
  // the line end.
  std::string lf, crlf;
  for (const std::string& line : lines) {
    lf += line + "\n";
    crlf += line + "\r\n";
  }
  const PreparedTest prepared = TestImporter::Prepare(lf, "", "file");
  ASSERT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.test.id, "scripts-1");
  EXPECT_EQ(prepared.test.document, crlf);
}

TEST(TestImporterTest, Utf8IsStoredAsWindows1252WithoutByteOrderMark) {
  const PreparedTest prepared =
      TestImporter::Prepare("\xEF\xBB\xBF{HEADER}|Caf\xC3\xA9\nq1|x\n", "", "file");
  ASSERT_EQ(prepared.error, "");
  EXPECT_EQ(prepared.test.name, "Caf\xE9");
  EXPECT_EQ(prepared.test.document, "{HEADER}|Caf\xE9\r\nq1|x\r\n{TESTID}|file\r\n");
}

// The check runs on what is stored, with the lines of the file; refusing is the caller's part.
TEST(TestImporterTest, ReportsTheProblemsOfTheConvertedDocument) {
  const PreparedTest prepared =
      TestImporter::Prepare("\xEF\xBB\xBF{HEADER}|T\n# Part 2\n", "", "file");
  ASSERT_EQ(prepared.error, "");
  ASSERT_EQ(prepared.problems.size(), 1u);
  EXPECT_EQ(prepared.problems[0].line, 2u);
  EXPECT_NE(prepared.problems[0].message.find("not a question record"), std::string::npos);
}

struct RefusedCase {
  const char* name;
  std::string text;
  const char* requestedId;
  const char* complaint;
};

class TestImporterRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TestImporterRefusalTest, GivesTheReason) {
  // Every case passes "file" as the file name, so only the text and requested id decide; the
  // complaint only has to appear somewhere in error.
  auto prepared = TestImporter::Prepare(GetParam().text, GetParam().requestedId, "file");
  EXPECT_NE(prepared.error.find(GetParam().complaint), std::string::npos) << prepared.error;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, TestImporterRefusalTest,
    ::testing::Values(
        RefusedCase{"OtherIdentifier", "{TESTID}|a\r\nq|x\r\n", "b", "names the test 'a'"},
        RefusedCase{"BadIdentifier", "{TESTID}|a b\r\nq|x\r\n", "", "may only hold"},
        RefusedCase{"FrameMarker", "q1|<BEGIN PACKET ID='x'>\r\n", "", "BEGIN PACKET"},
        RefusedCase{"HeadersMarker", "q1|BEGIN HEADERS\r\n", "", "BEGIN HEADERS"},
        RefusedCase{"ControlInName", "{HEADER}|Bad\x01Name\r\n", "", "control character"},
        RefusedCase{"NoWindows1252Form", "q|\xC3\xA9\r\nr|\xE2\x86\x92\r\n", "",
                    "line 2: the character"},
        RefusedCase{"Binary", std::string("q|a\0b\r\n", 7), "", "binary data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
