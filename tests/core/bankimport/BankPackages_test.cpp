// QTI tests read their item files, content packages are read from the zip, every item the test
// or manifest names is reported once, and a hostile zip stops at its limits with a clear line.
#include <gtest/gtest.h>

#include <map>

#include "ZipBuilder.h"
#include "core/bankimport/BankImport.h"
#include "core/bankimport/ZipPackage.h"
#include "core/util/TextUtil.h"

namespace orvane {
namespace {

using testing::MakeZip;

// The files beside a test on disk, from a table.
class FilesFromTable : public PackageFiles {
 public:
  // Takes the table by value and moves it in. Keys are full paths as the importer asks for them,
  // with the test's own directory in front.
  explicit FilesFromTable(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
  // Looks a path up exactly, with no resolving of '..' and no case folding. A miss gives no bytes
  // and the reason 'there is no file <path>', which the report repeats word for word. A hit gives
  // the bytes and an empty reason.
  PackageFile Read(const std::string& path) override {
    const auto file = m_files.find(path);
    if (file == m_files.end()) return {std::nullopt, "there is no file " + path};
    return {file->second, {}};
  }

 private:
  std::map<std::string, std::string> m_files;
};

// The picture's bytes, compared with what the import writes out to show they pass through
// unchanged.
const std::string kPicture = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

// An item whose right answer is B. A non-empty picture adds an img with that src before the
// interaction, a path resolved from the item file's directory; an empty one adds nothing.
std::string ChoiceItem(const std::string& id, const std::string& picture = "") {
  return R"(<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier=")" + id +
         R"(" title="Cells">
  <responseDeclaration identifier="RESPONSE" cardinality="single" baseType="identifier">
    <correctResponse><value>B</value></correctResponse>
  </responseDeclaration>
  <itemBody>)" +
         (picture.empty() ? "" : "<p><img src=\"" + picture + "\" alt=\"a cell\"/></p>") + R"(
    <choiceInteraction responseIdentifier="RESPONSE" shuffle="true" maxChoices="1">
      <prompt>Which part holds the DNA?</prompt>
      <simpleChoice identifier="A">The membrane</simpleChoice>
      <simpleChoice identifier="B">The nucleus</simpleChoice>
    </choiceInteraction>
  </itemBody>
  <responseProcessing template="http://www.imsglobal.org/question/qti_v2p1/rptemplates/match_correct"/>
</assessmentItem>)";
}

// A text entry item scored by a mapping: Paris maps to 2 and Lutetia to 1, the pair the converted
// record carries.
const std::string kTextItem =
    R"(<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="capital" title="Capital">
  <responseDeclaration identifier="RESPONSE" cardinality="single" baseType="string">
    <correctResponse><value>Paris</value></correctResponse>
    <mapping defaultValue="0">
      <mapEntry mapKey="Paris" mappedValue="2"/>
      <mapEntry mapKey="Lutetia" mappedValue="1"/>
    </mapping>
  </responseDeclaration>
  <itemBody><p>The capital of France: <textEntryInteraction responseIdentifier="RESPONSE"/></p></itemBody>
  <responseProcessing template="http://www.imsglobal.org/question/qti_v2p1/rptemplates/map_response"/>
</assessmentItem>)";

// A test of two sections; the second names an item that is missing and one outside the package.
const std::string kTest =
    R"(<assessmentTest xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="unit3" title="Unit 3 quiz">
  <timeLimits maxTime="600"/>
  <testPart identifier="part1" navigationMode="nonlinear" submissionMode="simultaneous">
    <assessmentSection identifier="s1" title="Cells" visible="true">
      <ordering shuffle="true"/>
      <assessmentItemRef identifier="i1" href="items/cells.xml"/>
    </assessmentSection>
    <assessmentSection identifier="s2" title="Places" visible="true">
      <assessmentItemRef identifier="i2" href="items/capital.xml"/>
      <assessmentItemRef identifier="i3" href="items/missing.xml"/>
      <assessmentItemRef identifier="i4" href="../../outside.xml"/>
    </assessmentSection>
  </testPart>
</assessmentTest>)";

// Wraps the resources, inserted as given, in a manifest whose organization carries a title.
std::string Manifest(const std::string& resources) {
  return R"(<manifest xmlns="http://www.imsglobal.org/xsd/imscp_v1p1" identifier="m">
  <organizations><organization identifier="o"><title>Biology bank</title></organization></organizations>
  <resources>)" +
         resources + R"(</resources>
</manifest>)";
}

// An item resource naming href exactly as given, so cases can hand it paths that leave the
// package.
std::string ItemResource(const std::string& href) {
  return R"(<resource identifier="r" type="imsqti_item_xmlv2p1" href=")" + href + "\"/>";
}

// The document's question records, without the header and identifier lines.
std::vector<std::string> Records(const std::string& document) {
  // Keeps the non-empty lines in their order. Each kept line is moved out of the split result,
  // which is not used again.
  std::vector<std::string> records;
  for (std::string& line : Split(document, "\r\n")) {
    if (!line.empty() && !line.starts_with("{")) records.push_back(std::move(line));
  }
  return records;
}

// Formats under the source name 'f', so each line starts 'f: ', and the last line is the count of
// items.
std::vector<std::string> ReportLines(const BankImport& imported) {
  return FormatItemReports("f", imported.reports);
}

// The test is read as unit3/test.xml, so its hrefs resolve under unit3/. items/cells.xml becomes
// unit3/items/cells.xml, and that item's ../img/cell.png, taken from unit3/items/, becomes
// unit3/img/cell.png: the keys the table holds.
TEST(QtiTestFiles, EachItemTheTestNamesIsReadFromBesideItOrReportedWithTheReason) {
  FilesFromTable files({{"unit3/items/cells.xml", ChoiceItem("cells", "../img/cell.png")},
                        {"unit3/img/cell.png", kPicture},
                        {"unit3/items/capital.xml", kTextItem}});
  // The prefix u3 names the written picture u3-cell.png.
  const BankImport imported = ImportQuestionBank(kTest, &files, "unit3/test.xml", "u3");
  ASSERT_EQ(imported.error, "");
  EXPECT_EQ(imported.format, BankFormat::QtiTest);

  // Item 3 is read and found missing, so its resolved path is shown in parentheses with the
  // table's reason. Item 4 is refused before any read and is shown by its href. The test's own
  // change line is not an item and stays out of the count.
  EXPECT_EQ(
      ReportLines(imported),
      (std::vector<std::string>{
          "f: item 1 (unit3/items/cells.xml) 'Cells': converted",
          "f: item 2 (unit3/items/capital.xml) 'Capital': converted",
          "f: item 3 (unit3/items/missing.xml): not converted: there is no file "
          "unit3/items/missing.xml",
          "f: item 4 '../../outside.xml': not converted: its path leaves the package or is a web "
          "address: put the file in the package and name it by its path there",
          "f: the test: converted with a change: its shuffled sections become one shuffle of the "
          "whole test",
          "f: 4 items: 2 converted, 0 converted with a change, 2 not converted"}));

  // The test's title, time limit and shuffle are the header's; Lutetia earns half of Paris.
  EXPECT_TRUE(imported.written.document.starts_with(
      "{HEADER}|Unit 3 quiz|0|600|True|False|0|False||True|True|True\r\n"))
      << imported.written.document;
  // Only the two converted items write records; the missing and the outside item write none.
  const std::vector<std::string> records = Records(imported.written.document);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].ends_with("|The membrane|The nucleus||||0|0|0|u3-cell.png")) << records[0];
  EXPECT_TRUE(records[1].ends_with("||2|1||Lutetia%661%68FILL%69Paris%662|||||3|0|0|"))
      << records[1];
  ASSERT_EQ(imported.written.pictures.size(), 1u);
  EXPECT_EQ(imported.written.pictures[0].bytes, kPicture);
}

// With no files to read, each named item gets the same reason. With none of them converted, the
// import as a whole fails with the error that points at the report.
TEST(QtiTestFiles, ATestWithoutItsFilesSaysSoForEveryItem) {
  const BankImport imported = ImportQuestionBank(kTest, nullptr, "test.xml", "u3");
  EXPECT_EQ(imported.error, "none of its items could be converted; the lines above say why");
  ASSERT_GE(imported.reports.size(), 3u);
  EXPECT_EQ(imported.reports[0].notConverted, "there are no item files to read it from");
}

// A zip's entries in the order MakeZip writes them, with the expected report, the expected error
// and the number of pictures the import must write.
struct PackageCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> entries;
  // The report's lines (without the count), or the error when the package cannot be read.
  std::vector<std::string> report;
  std::string error;
  std::size_t pictures;
};

// Prints a case by name only, since its entries hold whole files.
void PrintTo(const PackageCase& package, std::ostream* out) {
  *out << package.name;
}

class ContentPackages : public ::testing::TestWithParam<PackageCase> {};

// No package files are passed because the zip supplies them. The format is ContentPackage even
// when the zip cannot be read.
TEST_P(ContentPackages, AreReadFromTheZipWithEveryItemReported) {
  const PackageCase& package = GetParam();
  const std::string zip = MakeZip(package.entries);
  const BankImport imported = ImportQuestionBank(zip, nullptr, "bank.zip", "bio");
  EXPECT_EQ(imported.format, BankFormat::ContentPackage);
  EXPECT_EQ(imported.error, package.error);
  std::vector<std::string> lines = ReportLines(imported);
  // The count line is dropped before comparing. When the package cannot be read there are no lines
  // and nothing is popped, so the expected report is empty.
  if (!lines.empty()) lines.pop_back();
  EXPECT_EQ(lines, package.report);
  EXPECT_EQ(imported.written.pictures.size(), package.pictures);
}

// In the first case the src cell%20large.png is percent-decoded to the entry 'images/cell
// large.png', and its picture is written. In the second the manifest names a test whose href
// ../items/cells.xml resolves from tests/ to the item's entry; that item has no picture, so none
// is written.
INSTANTIATE_TEST_SUITE_P(
    BankImport, ContentPackages,
    ::testing::Values(
        PackageCase{"ItemsWithTheirPictures",
                    {{"imsmanifest.xml", Manifest(ItemResource("items/cells.xml") +
                                                  ItemResource("items/capital.xml"))},
                     {"items/cells.xml", ChoiceItem("cells", "../images/cell%20large.png")},
                     {"images/cell large.png", kPicture},
                     {"items/capital.xml", kTextItem}},
                    {"f: item 1 (items/cells.xml) 'Cells': converted",
                     "f: item 2 (items/capital.xml) 'Capital': converted"},
                    "",
                    1},
        PackageCase{
            "ATestAndItsItems",
            {{"imsmanifest.xml",
              Manifest(
                  R"(<resource identifier="t" type="imsqti_test_xmlv2p1" href="tests/t.xml"/>)")},
             {"tests/t.xml",
              R"(<assessmentTest identifier="t" title="T"><testPart identifier="p"><assessmentSection identifier="s">
                       <assessmentItemRef identifier="i" href="../items/cells.xml"/></assessmentSection></testPart></assessmentTest>)"},
             {"items/cells.xml", ChoiceItem("cells")}},
            {"f: item 1 (items/cells.xml) 'Cells': converted"},
            "",
            0},
        // The entry's name is never a path on disk, and a manifest that names it by that name
        // leaves the package: the other items come in all the same.
        PackageCase{"AnEntryNamedOutsideThePackage",
                    {{"imsmanifest.xml",
                      Manifest(ItemResource("../../evil.xml") + ItemResource("items/cells.xml"))},
                     {"../../evil.xml", ChoiceItem("evil")},
                     {"items/cells.xml", ChoiceItem("cells", "../../../etc/passwd")}},
                    {"f: item 1 '../../evil.xml': not converted: its path leaves the package or "
                     "is a web address: put the file in the package and name it by its path there",
                     "f: item 2 (items/cells.xml) 'Cells': converted with a change: the picture "
                     "'../../../etc/passwd' is left out: its path leaves the package or is not a "
                     "plain path"},
                    "",
                    0},
        PackageCase{"AZipWithoutManifest",
                    {{"items/cells.xml", ChoiceItem("cells")}},
                    {},
                    "the zip is no content package: the package has no file imsmanifest.xml",
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// Deflated zeros: a few kilobytes in the archive, `size` bytes unpacked.
std::string Zeros(std::size_t size) {
  return std::string(size, '\0');
}

// The bomb entry is one byte over the entry limit. It alone is refused, with a reason stating the
// limit, while the other item converts and the import's error stays empty.
TEST(HostileZips, AnEntryLargerThanTheLimitIsRefusedAndTheRestImported) {
  const std::string zip = MakeZip({{"imsmanifest.xml", Manifest(ItemResource("items/bomb.xml") +
                                                                ItemResource("items/cells.xml"))},
                                   {"items/bomb.xml", Zeros(ZipPackage::kMaxEntrySize + 1)},
                                   {"items/cells.xml", ChoiceItem("cells")}});
  // A bomb: the archive is less than a hundredth of what it unpacks to.
  ASSERT_LT(zip.size() * 100, ZipPackage::kMaxEntrySize);
  const BankImport imported = ImportQuestionBank(zip, nullptr, "bomb.zip", "b");
  ASSERT_EQ(imported.error, "");
  ASSERT_EQ(imported.reports.size(), 2u);
  EXPECT_EQ(imported.reports[0].notConverted,
            "items/bomb.xml unpacks to more than 32 MiB, more than any item or picture needs");
  EXPECT_TRUE(imported.reports[1].Converted());
}

// Each entry is one byte under the entry limit, so only the total limit can stop them. With the
// limits the messages name, 32 MiB and 128 MiB, 128 MiB divided by one byte less than 32 MiB gives
// 4. So count is 5, and together the entries pass 128 MiB.
TEST(HostileZips, AllEntriesTogetherStopAtThePackageLimit) {
  std::string resources;
  std::vector<std::pair<std::string, std::string>> entries{{"imsmanifest.xml", ""}};
  const std::size_t entrySize = ZipPackage::kMaxEntrySize - 1;
  const std::size_t count = ZipPackage::kMaxTotalSize / entrySize + 1;
  for (std::size_t index = 0; index < count; ++index) {
    const std::string name = "items/" + std::to_string(index) + ".xml";
    resources += ItemResource(name);
    entries.emplace_back(name, Zeros(entrySize));
  }
  // The manifest can list the items only once the loop has named them, so it replaces the empty
  // placeholder at index 0 now.
  entries[0].second = Manifest(resources);
  const BankImport imported = ImportQuestionBank(MakeZip(entries), nullptr, "bomb.zip", "b");
  // Every item still gets exactly one report, and the last one carries the total limit's reason.
  ASSERT_EQ(imported.reports.size(), count);
  EXPECT_EQ(imported.reports.back().notConverted,
            "the package unpacks to more than 128 MiB: leave out what its "
            "questions do not show (videos, large pictures)");
}

}  // namespace
}  // namespace orvane
