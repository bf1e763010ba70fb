// Other systems' question files through the built program: `--dry-run` shows the document and
// stores nothing, an import stores the pictures the file carries, and a QTI test reads its
// item files from its own folder only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/store/SqliteStore.h"
#include "support/server/ProgramRun.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using testing::RunProgram;
using testing::TemporaryFolder;

// A PNG's signature and first chunk header, in base64.
const std::string kPictureBase64 = "iVBORw0KGgoAAAANSUhEUg==";
// The explicit length of 16 keeps the embedded NUL bytes, because a plain literal would end the
// string at the first "\0". These bytes are what the import must store for the picture, and
// ImportStoresThePicturesTheFileCarries compares the stored picture with them.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Two GIFT questions: a true/false question whose HTML carries the picture as a data URI, and a
// short-answer question with two accepted answers. The dry-run report counts them as "2 items, 2
// converted".
const std::string kGift =
    "::Cell::[html]<p>Is this a plant cell?</p><img src=\"data:image/png;base64," + kPictureBase64 +
    "\">{T}\n\n::Capital::The capital of France? {=Paris =Lutetia}\n";

// The image source is a parameter, so the same one-choice item can point to a picture inside the
// test's folder or outside it. The declared correct response is B.
std::string ChoiceItem(const std::string& picture) {
  return R"(<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="cells" title="Cells">
  <responseDeclaration identifier="RESPONSE" cardinality="single" baseType="identifier">
    <correctResponse><value>B</value></correctResponse>
  </responseDeclaration>
  <itemBody><p><img src=")" +
         picture + R"(" alt=""/></p>
    <choiceInteraction responseIdentifier="RESPONSE" shuffle="true" maxChoices="1">
      <prompt>Which part holds the DNA?</prompt>
      <simpleChoice identifier="A">The membrane</simpleChoice>
      <simpleChoice identifier="B">The nucleus</simpleChoice>
    </choiceInteraction>
  </itemBody>
</assessmentItem>)";
}

// items/cells.xml is a real file in the test's folder. items/linked.xml is the symbolic link that
// the QTI test makes, leading outside that folder.
const std::string kQtiTest =
    R"(<assessmentTest xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="u" title="Unit 3">
  <testPart identifier="p"><assessmentSection identifier="s">
    <assessmentItemRef identifier="i1" href="items/cells.xml"/>
    <assessmentItemRef identifier="i2" href="items/linked.xml"/>
  </assessmentSection></testPart>
</assessmentTest>)";

class BankImportCommandLineTest : public ::testing::Test {
 protected:
  BankImportCommandLineTest() {
    // Braces make this a temporary SqliteStore opened on the path and dropped at once. Written
    // with parentheses, `SqliteStore(database);` would declare a new local variable named database
    // instead. The Students group is added because every import here passes --groups Students.
    SqliteStore{database};
    RunProgram("group add Students --permissions 0,0,0" + Db());
  }
  // Parent folders are created so that nested names such as "unit3/items/cells.xml" can be
  // written. The text goes out byte for byte, and the full path is returned for use on the command
  // line.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = folder.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The leading space and the single quotes let a path be appended straight onto a shell command
  // line.
  static std::string Quoted(const std::string& text) { return " '" + text + "'"; }
  std::string Db() const { return " --db" + Quoted(database); }
  // What the store holds: its tests and its pictures, by name.
  std::vector<std::string> Stored() const {
    // A fresh store is opened on each call so that it sees what the separate program process
    // wrote. Tests are listed before pictures, and the vector comparisons below depend on that
    // order.
    SqliteStore store(database);
    std::vector<std::string> names;
    for (const TestSummary& test : store.Tests()) names.push_back("test " + test.id);
    for (const PictureSummary& picture : store.Pictures()) names.push_back(picture.name);
    return names;
  }

  // folder must be declared before database, because members are built in declaration order and
  // database's initializer calls folder.File.
  TemporaryFolder folder;
  std::string database = folder.File("bank.db");
};

struct DryRun {
  const char* name;
  // The command before the file's path, and its options after it.
  std::string command;
  std::string options;
  // Whether --db is passed. The check command is run both with it and without it.
  bool withDatabase;
  // The line that ends what it prints.
  std::string last;
};

// With this, gtest prints only the case name when it reports a failing parameter, not the raw
// bytes of the struct.
void PrintTo(const DryRun& run, std::ostream* out) {
  *out << run.name;
}

class DryRunTest : public BankImportCommandLineTest,
                   public ::testing::WithParamInterface<DryRun> {};

TEST_P(DryRunTest, PrintsTheReportAndTheDocumentAndStoresNothing) {
  const std::string path = Write("cells.gift", kGift);
  const std::vector<std::string> before = Stored();
  const auto outcome = RunProgram(GetParam().command + Quoted(path) + GetParam().options +
                                  (GetParam().withDatabase ? Db() : ""));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_NE(outcome.output.find(path + ": question 1 (line 1) 'Cell': converted\n"),
            std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find(path + ": 2 items: 2 converted, 0 converted with a change, "
                                       "0 not converted\n"),
            std::string::npos)
      << outcome.output;
  // The document as it would be stored, with the picture it brings named.
  EXPECT_NE(outcome.output.find("{HEADER}|cells|"), std::string::npos) << outcome.output;
  // The first question's row ends with the picture's name. The name is taken from the source
  // file's stem, so cells.gift gives cells-picture.png.
  EXPECT_NE(outcome.output.find("|True|False||||0|0|0|cells-picture.png\r\n"), std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("|Paris%661%68FILL%69Lutetia%661|||||3|0|0|\r\n"),
            std::string::npos)
      << outcome.output;
  // The last line names the file with "(converted)" and then the ending the parameter expects.
  // Only the import case adds "not imported (--dry-run)".
  EXPECT_TRUE(outcome.output.ends_with(path + " (converted): " + GetParam().last + "\n"))
      << outcome.output;
  // Nothing is written to the database, even when the import command is pointed at it with --db.
  EXPECT_EQ(Stored(), before);
}

// The name lambda turns each DryRun's name into the test's suffix, such as DryRunTest/Import.
INSTANTIATE_TEST_SUITE_P(
    Commands, DryRunTest,
    ::testing::Values(DryRun{"Check", "test check --dry-run", "", false, "no problems"},
                      DryRun{"CheckWithTheDatabase", "test check --dry-run", "", true,
                             "no problems"},
                      DryRun{"Import", "test import --dry-run", " --groups Students", true,
                             "no problems; not imported (--dry-run)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankImportCommandLineTest, ImportStoresThePicturesTheFileCarries) {
  const std::string path = Write("cells.gift", kGift);
  const auto outcome = RunProgram("test import" + Quoted(path) + " --groups Students" + Db());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("Imported picture cells-picture.png\n"), std::string::npos)
      << outcome.output;
  // The test id comes from the file stem "cells", and the only picture stored is the one the file
  // carried.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"test cells", "cells-picture.png"}));
  SqliteStore store(database);
  EXPECT_EQ(store.FindPicture("cells-picture.png"), kPicture);
}

TEST_F(BankImportCommandLineTest, AQtiTestReadsItsItemsAndPicturesFromItsFolderOnly) {
  // outside.xml and secret.png lie in the parent of unit3, so the test's folder cannot reach them.
  Write("outside.xml", ChoiceItem("img/cell.png"));
  Write("secret.png", "not for the test");
  const std::string test = Write("unit3/test.xml", kQtiTest);
  // "../img/cell.png" resolves from items/ to unit3/img/cell.png, which is still inside unit3, so
  // the picture is accepted.
  Write("unit3/items/cells.xml", ChoiceItem("../img/cell.png"));
  Write("unit3/img/cell.png", kPicture);
  // A link inside the folder that leads out of it is refused as a path with ".." would be.
  std::filesystem::create_symlink(folder.Path() / "outside.xml",
                                  folder.Path() / "unit3" / "items" / "linked.xml");

  const auto outcome = RunProgram("test import" + Quoted(test) + " --groups Students" + Db());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  // Item 1 is kept with a change because ChoiceItem writes no response processing.
  EXPECT_NE(outcome.output.find(test + ": item 1 (items/cells.xml) 'Cells': converted with a "
                                       "change: it has no response processing"),
            std::string::npos)
      << outcome.output;
  // The link's name lies under items/, but its target lies outside, so the item is refused and the
  // report says to copy it in.
  EXPECT_NE(
      outcome.output.find(test + ": item 2 (items/linked.xml): not converted: "
                                 "items/linked.xml lies outside the test's folder: copy it in"),
      std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find(test + ": 2 items: 0 converted, 1 converted with a change, "
                                       "1 not converted\n"),
            std::string::npos)
      << outcome.output;
  // The test id is the stem "test", and the picture takes the name test-cell.png. secret.png never
  // reaches the store.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"test test", "test-cell.png"}));
}

}  // namespace
}  // namespace orvane::server
