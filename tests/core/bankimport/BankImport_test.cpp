// Real question files of other systems become test documents that load and score as their key
// says, every item is reported, and hostile files get a clear error.
#include "core/bankimport/BankImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/quiz/ScoreAudit.h"
#include "core/util/Cp1252.h"
#include "core/util/TextUtil.h"

namespace orvane {
namespace {

// The fixtures are read from the source tree through ORVANE_SOURCE_DIR, so each run uses the files
// as they are checked in.
const std::filesystem::path kFixtures =
    std::filesystem::path(ORVANE_SOURCE_DIR) / "tests" / "core" / "bankimport" / "fixtures";

// Reads the whole fixture in binary mode, so the importer gets its bytes unchanged, line ends
// included.
std::string Fixture(const std::string& name) {
  std::ifstream file(kFixtures / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Lists each item the importer did not convert as "item: reason", in report order. The expected
// lists are therefore compared in that order too.
std::vector<std::string> NotConverted(const BankImport& imported) {
  std::vector<std::string> items;
  for (const ItemReport& report : imported.reports) {
    if (!report.Converted()) items.push_back(report.item + ": " + report.notConverted);
  }
  return items;
}

// questions is the number of record lines the written document should hold. notConverted lists the
// items left out, in the form NotConverted builds.
struct SampleCase {
  std::string file;
  BankFormat format;
  std::size_t questions;
  std::vector<std::string> notConverted;
  // The report's last line: the questions counted, the test's own line not among them.
  std::string count;
};

class SampleFiles : public testing::TestWithParam<SampleCase> {};

// Each fixture's file name is passed as the name the import reports under. The error must be empty
// before the rest is compared.
TEST_P(SampleFiles, BecomeADocumentAndNameEveryItemNotConverted) {
  const SampleCase& sample = GetParam();
  const BankImport imported = ImportQuestionBank(Fixture(sample.file), nullptr, sample.file, "t");
  EXPECT_EQ(imported.format, sample.format);
  ASSERT_EQ(imported.error, "");
  EXPECT_EQ(NotConverted(imported), sample.notConverted);
  EXPECT_EQ(FormatItemReports("f", imported.reports).back(), "f: " + sample.count);
  std::size_t records = 0;
  // Counts records the way the loader does: the document is split on CR LF, and each non-empty
  // line not starting with '{' is a question record. Header and marker lines are therefore not
  // counted.
  for (const std::string& line : Split(imported.written.document, "\r\n")) {
    if (!line.empty() && !line.starts_with("{")) ++records;
  }
  EXPECT_EQ(records, sample.questions);
}

// Items and records need not match. The GIFT file's 2 items give 5 records, and the scoring test
// answers its matching item as four records, moodle-activities-1 to -4. The Moodle file's 23 items
// split 8 + 11 + 4, and the 19 converted give 28 records.
INSTANTIATE_TEST_SUITE_P(
    BankImport, SampleFiles,
    testing::Values(
        SampleCase{"gift-format-examples.gift",
                   BankFormat::Gift,
                   5,
                   {},
                   "2 items: 0 converted, 2 converted with a change, 0 not converted"},
        SampleCase{"moodle-xml-mixed-types.xml",
                   BankFormat::MoodleXml,
                   28,
                   {"question 17 (line 343): it has no question text: write it in its "
                    "<questiontext>",
                    "question 20 (line 365) '10. Place in ascending order': the question type "
                    "'order' has no Orvane counterpart: make it a multiple choice, true/false, "
                    "short answer, numerical, matching or essay question",
                    "question 21 (line 391) '11. Infrastructure <{1:MULTICHOICE:=Monitoring~"
                    "Controlling~Service} will provide support teams with alerts directly "
                    "allowing for faster resolution.': the question type 'cloze' has no Orvane "
                    "counterpart: make it a multiple choice, true/false, short answer, "
                    "numerical, matching or essay question",
                    "question 23 (line 407) 'Prueba': it has no type: give its <question> a "
                    "type, such as type=\"multichoice\""},
                   "23 items: 8 converted, 11 converted with a change, 4 not converted"},
        SampleCase{"qti21-multiple-response-item.xml",
                   BankFormat::QtiItem,
                   1,
                   {},
                   "1 item: 0 converted, 1 converted with a change, 0 not converted"}));

// The converted document, stored in Windows-1252 as import stores it, is scored the way the
// server recounts a taker's reported answers.
Scores ScoreAnswers(const std::string& document,
                    const std::vector<std::pair<std::string, std::string>>& answers) {
  // Only the answer and the question identifier of each reported answer are filled. The document
  // is converted to Windows-1252 first, because AuditScore recounts from the stored form.
  SessionData reported;
  for (const auto& [id, answer] : answers) reported.answers.push_back({"", answer, id, false});
  return AuditScore(Utf8ToCp1252(document), reported).recounted;
}

TEST(BankImportTest, TheSourcesKeyScoresAsItSays) {
  const BankImport qti =
      ImportQuestionBank(Fixture("qti21-multiple-response-item.xml"), nullptr, "q2.xml", "t");
  // B, C and D are right: the exact set earns everything, one right choice missing two fifths.
  Scores all =
      ScoreAnswers(qti.written.document, {{"q2", "Vincenzo Nibali,Bradley Wiggins,Chris Froome"}});
  // Choosing exactly the right set earns the question's whole weight.
  EXPECT_EQ(all.WeightCorrect(), all.WeightTotal());
  Scores partial = ScoreAnswers(qti.written.document, {{"q2", "Vincenzo Nibali"}});
  // Three fifths: with a total weight of 5, one right choice of three earns 3.
  EXPECT_EQ(partial.WeightCorrect() * 5, partial.WeightTotal() * 3);

  const BankImport gift =
      ImportQuestionBank(Fixture("gift-format-examples.gift"), nullptr, "g.gift", "t");
  Scores matching = ScoreAnswers(gift.written.document, {{"moodle-activities-1", "Forum"},
                                                         {"moodle-activities-2", "Choice"},
                                                         {"moodle-activities-3", "Wiki"},
                                                         {"moodle-activities-4", "Wiki"},
                                                         {"q5", "The east."}});
  // Three of four pairs right is three quarters of the matching question; the sun question all.
  EXPECT_EQ(matching.WeightCorrect(), 3 + 4);
  // The matching question weighs 4, and three right pairs earn 3. The sun question earns all of
  // its 4, so 7 of 8.
  EXPECT_EQ(matching.WeightTotal(), 4 + 4);

  const BankImport moodle =
      ImportQuestionBank(Fixture("moodle-xml-mixed-types.xml"), nullptr, "m.xml", "t");
  Scores numeric = ScoreAnswers(moodle.written.document, {{"question-8", "6"},
                                                          {"cual-es-el-simbolo-del", "h"},
                                                          {"cuantos-gramos-pesa-un-mol-de", "1"}});
  // 6 lies within 5 with a tolerance of 1; "h" is "H"; 1 gram earns nothing.
  EXPECT_EQ(numeric.WeightCorrect(), 8);
  EXPECT_EQ(numeric.WeightTotal(), 12);
}

// One character appears inside an HTML statement and the others in plain text. In the page, the
// character is stored as an escaped numeric reference. In plain text, each character becomes '?'.
// The first item's change report names the character, its code point and the reference to write
// instead.
TEST(BankImportTest, CharactersWindows1252LacksAreReferencesInPagesAndNamedElsewhere) {
  const BankImport imported = ImportQuestionBank(
      "::circle::What is the area of a circle of radius r? {=π r² ~2 π r}\n\n"
      "::bound::[html]<p>Is x ≤ 3 <b>always</b>?</p>{T}\n",
      nullptr, "maths.gift", "t");
  ASSERT_EQ(imported.error, "");
  EXPECT_NE(imported.written.document.find("%26%718804%66"), std::string::npos);
  EXPECT_NE(imported.written.document.find("|? r²|2 ? r|"), std::string::npos);
  EXPECT_NE(imported.reports[0].changes[0].find("'π' (U+03C0, Greek small letter pi)"),
            std::string::npos);
  EXPECT_NE(imported.reports[0].changes[0].find("&#960;"), std::string::npos);
}

// An empty expected error is found in any message, even an empty one. Those cases only require the
// import to return without crashing.
TEST(BankImportTest, HostileFilesGetAClearErrorAndNoCrash) {
  struct Case {
    std::string bytes;
    std::string error;
  };
  // The document opens 100000 div elements and never closes them. This depth must end in an error
  // that mentions XML.
  std::string deep = "<assessmentItem><itemBody>";
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  // The cases are: an XML file cut short, a document that expands nested entities, a deeply nested
  // item, a file that begins like a zip archive but is not one, XML of neither known kind, and a
  // GIFT file that ends inside an open brace.
  const std::vector<Case> cases{
      {"<quiz><question type=\"truefalse\"><questiontext>", "the XML cannot be read: line 1"},
      {"<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;&a;&a;\">]><quiz><question type=\"essay\"><questiontext><text>&b;&b;"
       "</text></questiontext></question></quiz>",
       ""},
      {deep, "XML"},
      {std::string("PK\x03\x04", 4) + "garbage", "the zip archive cannot be read"},
      {"<html><body/></html>", "neither Moodle XML"},
      {"// only a comment\n::t::{", ""},
  };
  for (const Case& hostile : cases) {
    // Every case is imported under the same file name "f".
    const BankImport imported = ImportQuestionBank(hostile.bytes, nullptr, "f", "t");
    EXPECT_NE(imported.error.find(hostile.error), std::string::npos)
        << hostile.bytes.substr(0, 80) << " gave: " << imported.error;
  }
}

// A reference is resolved against the folder of the item that makes it, and percent escapes are
// decoded. For example, "items/q1.xml" with "../images/a%20b.png" gives "images/a b.png". A path
// that climbs above the package root is refused with nullopt. So are an absolute path, a URL, and
// a path that uses backslashes with "..".
TEST(BankImportTest, PackagePathsStayInsideThePackage) {
  EXPECT_EQ(ResolvePackagePath("items/q1.xml", "../images/a%20b.png"), "images/a b.png");
  EXPECT_EQ(ResolvePackagePath("q1.xml", "../../etc/passwd"), std::nullopt);
  EXPECT_EQ(ResolvePackagePath("q1.xml", "/etc/passwd"), std::nullopt);
  EXPECT_EQ(ResolvePackagePath("q1.xml", "http://example.org/a.png"), std::nullopt);
  EXPECT_EQ(ResolvePackagePath("q1.xml", "a\\..\\b.png"), std::nullopt);
}

}  // namespace
}  // namespace orvane
