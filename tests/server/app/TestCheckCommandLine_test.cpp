// `test check` and the check `test import` runs, through the built program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "server/store/SqliteStore.h"
#include "support/server/ProgramRun.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using testing::RunProgram;
using testing::TemporaryFolder;

const std::string kSound =
    "{HEADER}|Sound|0|0|True|False|0|False||True|False|False\n"
    "{TESTID}|sound\n"
    "q1|One?|1|1|1||a|b||||0|0|0|\n";

// Fixture that writes input files into one temporary folder and runs the built program on them,
// with an optional database path passed through --db.
class TestCheckCommandLineTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Puts a leading space and single quotes around a path so it can be appended to a command string
  // as one argument; a path holding a single quote would break it.
  std::string Quoted(const std::string& path) const { return " '" + path + "'"; }
  std::string Db() const { return " --db" + Quoted(database); }

  TemporaryFolder folder;
  // Only the path; tests that need the database create the file by constructing a SqliteStore on
  // it.
  std::string database = folder.File("check.db");
};

// One case for CheckedFileTest; its name becomes the test's suffix through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct CheckedFile {
  const char* name;
  std::string text;
  // 0 when the file has no errors, even if it has warnings, and 1 when it has any error.
  int exitCode;
  // What follows the file's path in the output.
  const char* output;
};

class CheckedFileTest : public TestCheckCommandLineTest,
                        public ::testing::WithParamInterface<CheckedFile> {};

TEST_P(CheckedFileTest, PrintsProblemsWithFileAndLineAndFailsOnErrorsOnly) {
  const std::string path = Write("doc.txt", GetParam().text);
  const auto outcome = RunProgram("test check" + Quoted(path));
  EXPECT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.output;
  // The expected text is searched right after the path, so ":4: error: ..." must follow this
  // file's own path, tying the line number to the file.
  EXPECT_NE(outcome.output.find(path + GetParam().output), std::string::npos) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckedFileTest,
    ::testing::Values(CheckedFile{"Sound", kSound, 0, ": no problems\n"},
                      CheckedFile{"WarningsOnly", kSound + "q2|Caf\xC3\xA9?|1|1|1||a|b||||0|0|0|\n",
                                  0, ":4: warning: the text looks like UTF-8"},
                      CheckedFile{"Error", kSound + "# Chapter 2\n", 1,
                                  ":4: error: '# Chapter 2' is not a question record"},
                      CheckedFile{"ErrorSummary", kSound + "# Chapter 2\n", 1,
                                  ": 1 error, 0 warnings\n"},
                      CheckedFile{"CommaInIdentifier", kSound + "q2,q3|Q?|1|1|1||a|b||||0|0|0|\n",
                                  1, ":4: error: the question identifier 'q2,q3' holds a ','"},
                      CheckedFile{"Empty", "", 1, ":1: error: the document is empty"},
                      CheckedFile{"Binary", std::string("\x89PNG\r\n\0\0", 8), 1,
                                  ":2: error: the file holds binary data"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder, a missing path and a good file in one run: the first two make the exit code 1, yet the
// good file still gets its own "no problems" line, so a bad argument does not stop the others.
TEST_F(TestCheckCommandLineTest, FolderAndMissingFileFailButTheOtherFilesAreChecked) {
  const std::string sound = Write("sound.txt", kSound);
  const std::string missing = folder.File("missing.txt");
  const auto outcome =
      RunProgram("test check" + Quoted(folder.Path().string()) + Quoted(missing) + Quoted(sound));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.output.find(folder.Path().string() + " is a folder"), std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("Cannot read " + missing + ": no such file"), std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find(sound + ": no problems"), std::string::npos) << outcome.output;
}

// The service's user running `test check` on a file in the teacher's home folder (0700) is told
// it may not read it, not that the file is missing.
TEST_F(TestCheckCommandLineTest, FileInAFolderThatCannotBeEnteredIsUnreadableNotMissing) {
  const std::filesystem::path closed = folder.Path() / "home";
  std::filesystem::create_directory(closed);
  const std::string path = (closed / "sound.txt").string();
  std::ofstream(path) << kSound;
  std::string asAnotherUser;
  // As root the permission bits would not stop the read, so the outer folder is opened to others
  // for entry only, "home" is closed to all but its owner, and the program runs under another user
  // and group.
  if (geteuid() == 0) {
    std::filesystem::permissions(
        folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
    asAnotherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    // Without root, leaving "home" with read but no execute bit keeps even its owner from reaching
    // the file inside, which is what makes the file unreadable rather than missing.
    std::filesystem::permissions(closed, std::filesystem::perms::owner_read);
  }
  // RunShell is used so the optional prefix can come before the program, whose path the shell
  // takes from the SERVER variable.
  const auto outcome = testing::RunShell(asAnotherUser + "\"$SERVER\" test check" + Quoted(path));
  std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.output.find("Cannot read " + path + ": Permission denied"), std::string::npos)
      << outcome.output;
}

TEST_F(TestCheckCommandLineTest, WithADatabaseThePicturesMustBeInIt) {
  // A temporary SqliteStore is created and destroyed at once, leaving a database file for the
  // program's commands to use.
  SqliteStore{database};
  ASSERT_EQ(RunProgram("picture import" + Quoted(Write("map.png", "png")) + Db()).exitCode, 0);
  const std::string path = Write("pictures.txt", kSound +
                                                     "q2|Where?|1|1|1||a|b||||0|0|0|map.png\n"
                                                     "q3|Which?|1|1|1||a|b||||0|0|0|flag.png\n");
  // Without --db the pictures are not looked up, so the same document passes; with the database
  // only q3 fails, because flag.png was never imported.
  EXPECT_EQ(RunProgram("test check" + Quoted(path)).exitCode, 0);
  const auto outcome = RunProgram("test check" + Quoted(path) + Db());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.output.find(path + ":5: error: question 'q3': the picture 'flag.png'"),
            std::string::npos)
      << outcome.output;
  // map.png must not be named at all, so a picture that is in the database causes no message of
  // any kind.
  EXPECT_EQ(outcome.output.find("'map.png'"), std::string::npos) << outcome.output;
}

// Builds a database with a group Students and a user erin in it, so `test import --groups
// Students` has someone to grant the test to and Stored can look it up as erin.
class TestImportCheckTest : public TestCheckCommandLineTest {
 protected:
  TestImportCheckTest() {
    SqliteStore{database};
    RunProgram("group add Students --permissions 0,0,0" + Db());
    RunProgram("user add erin --group Students" + Db(), "pw\\n");
  }
  // The document erin is sent, or nothing when the test was not imported.
  std::optional<std::string> Stored(const std::string& id) const {
    SqliteStore store(database);
    const std::optional<TestRecord> test = store.FindTestFor("erin", id);
    // No record found for erin means the test was not imported, or at least not granted to her
    // group.
    if (!test) return std::nullopt;
    return test->document;
  }
};

// The same file is imported twice: first refused with exit 1 and nothing stored, then with --force
// stored under the id "sound" from its {TESTID} line and named from its header.
TEST_F(TestImportCheckTest, DocumentWithErrorsIsRefusedUnlessForced) {
  const std::string path = Write("bad.txt", kSound + "# Chapter 2\n");
  const auto refused = RunProgram("test import" + Quoted(path) + " --groups Students" + Db());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find(path + ":4: error: '# Chapter 2'"), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("not imported"), std::string::npos) << refused.output;
  EXPECT_FALSE(Stored("sound"));

  const auto forced =
      RunProgram("test import" + Quoted(path) + " --force --groups Students" + Db());
  EXPECT_EQ(forced.exitCode, 0) << forced.output;
  EXPECT_NE(forced.output.find("Imported test sound (Sound)"), std::string::npos) << forced.output;
  EXPECT_TRUE(Stored("sound"));
}

TEST_F(TestImportCheckTest, Utf8IsStoredAsWindows1252) {
  // The file begins with a UTF-8 byte order mark; the stored document must begin with the header,
  // so the mark is dropped, and the two-byte character must be stored as a single byte.
  const std::string path =
      Write("utf8.txt", "\xEF\xBB\xBF" + kSound + "q2|Caf\xC3\xA9?|1|1|1||a|b||||0|0|0|\n");
  const auto imported = RunProgram("test import" + Quoted(path) + " --groups Students" + Db());
  ASSERT_EQ(imported.exitCode, 0) << imported.output;
  const std::optional<std::string> stored = Stored("sound");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->starts_with("{HEADER}|Sound|")) << *stored;
  EXPECT_NE(stored->find("q2|Caf\xE9?|"), std::string::npos) << *stored;
}

TEST_F(TestImportCheckTest, CharacterWithoutWindows1252FormIsRefusedWithItsLine) {
  const std::string path = Write("arrow.txt", kSound + "q2|Go \xE2\x86\x92|1|1|1||a|b||||0|0|0|\n");
  // --force is given and the import is still refused, so a character with no Windows-1252 form
  // blocks the import outright, unlike a checker error.
  const auto refused =
      RunProgram("test import" + Quoted(path) + " --force --groups Students" + Db());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("line 4: the character"), std::string::npos) << refused.output;
  EXPECT_FALSE(Stored("sound"));
}

}  // namespace
}  // namespace orvane::server
