// The gradebook export: the save dialog, the overwrite question, the file's bytes, the
// spreadsheet program and the error box.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "client/gradebook/GBSearch.h"
#include "client/signin/TestList.h"
#include "support/client/SignInHarness.h"

namespace orvane::client {
namespace {

// Drives the gradebook search window's export through the sign-in harness, which scripts the
// server's replies and records and answers the save dialog, message boxes and spreadsheet
// launches. SetUp signs in an administrator, opens the search and delivers three result rows. Each
// test then calls Export, which prepares the save answer and triggers the menu action. It then
// checks the file written into a temporary folder together with what the harness recorded. Every
// written file begins with this tab-separated header ended by CRLF, and several tests check only
// that prefix.
constexpr const char* kHeaderLine = "User\tDate\tTest\tScore\tMax Score\tGrade\r\n";

// Returns a marker text instead of failing when the file can't be opened, so an expectation on the
// contents fails with that text shown rather than stopping the test.
std::string ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
  return file.readAll().toStdString();
}

// ASSERT_TRUE is allowed here because the helper returns void; a failed open ends only this
// helper, the failure is already recorded and the caller goes on.
void WriteFile(const QString& path, const std::string& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content.data(), static_cast<qint64>(content.size()));
}

/// An administrator's search listing three rows, the last a custom score.
class GBSearchExportTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|Algebra"));
    m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuGradebookSearch")->trigger();
    m_window = m_harness.Windows().GradebookWindow();
    ASSERT_NE(m_window, nullptr);
    // Records are split by CRLF and fields by bars; row 3, with score and maximum 0, carries the
    // custom score Pass in its last field, so it exports Pass in the score column and leaves
    // maximum and grade empty.
    ASSERT_TRUE(m_harness.Deliver({{"Gradebook->Results", "",
                                    "1|12/16/2026 9:30|ann|Algebra|7|8|UNUSED\r\n"
                                    "2|12/16/2026 9:40|bob|Algebra|599|1000|UNUSED\r\n"
                                    "3|12/16/2026 9:50|cy|Essay|0|0|Pass",
                                    ""}}));
    // The file lies in the temporary folder, which QTemporaryDir deletes with the fixture, so no
    // test leaves files behind and the cancel test can expect the folder to be empty.
    m_path = m_folder.filePath("scores.tsv");
  }

  /// Chooses "&Export" with the dialog answered by this path (an empty one cancels it).
  void Export(const QString& path) {
    m_harness.Prompts().Clear();
    if (!path.isEmpty()) m_harness.Prompts().QueueSaveFileName(path);
    // The trigger runs the whole export before returning, so each test checks the file and the
    // prompts right after this call.
    m_window->findChild<QAction*>("mnuFileExport")->trigger();
  }

  support::SignInHarness m_harness;
  // QPointer turns null if the window is deleted, so a closed window shows as null rather than
  // dangling.
  QPointer<GBSearch> m_window;
  QTemporaryDir m_folder;
  QString m_path;
};

TEST_F(GBSearchExportTest, WritesTheHeaderAndOneLinePerRowThenOpensTheSpreadsheet) {
  Export(m_path);
  ASSERT_EQ(m_harness.Prompts().SaveDialogs().size(), 1u);
  // All five save dialog settings are compared at once, including the suggested name
  // GradebookExport.tsv.
  EXPECT_EQ(m_harness.Prompts().SaveDialogs()[0],
            (SaveFileQuestion{"Export Gradebook", "Tab-separated text (*.tsv)", "*.tsv", "tsv",
                              "GradebookExport.tsv"}));
  // Each line holds user, date, test, score, maximum and grade, leaving out the list's ID and
  // percentage; the grades B for 7 of 8 and F for 599 of 1000 match those the list shows.
  EXPECT_EQ(ReadFile(m_path), std::string(kHeaderLine) +
                                  "ann\t12/16/2026 9:30\tAlgebra\t7\t8\tB\r\n"
                                  "bob\t12/16/2026 9:40\tAlgebra\t599\t1000\tF\r\n"
                                  "cy\t12/16/2026 9:50\tEssay\tPass\t\t\r\n");
  EXPECT_EQ(m_harness.Spreadsheet().Opened(), std::vector<QString>{m_path});
  // A successful export shows exactly one message, naming the path.
  EXPECT_EQ(m_harness.Prompts().Texts(),
            std::vector<QString>{"The gradebook was written to " + m_path + "."});
}

TEST_F(GBSearchExportTest, WithoutASpreadsheetProgramItSaysWhereTheFileIsAndWhatToDo) {
  m_harness.Spreadsheet().SetInstalled(false);
  Export(m_path);
  EXPECT_EQ(m_harness.Prompts().Texts(),
            std::vector<QString>{"The gradebook was written to " + m_path +
                                 ". No spreadsheet program was found to open it: open the file "
                                 "in one (it is tab-separated text), or install LibreOffice "
                                 "Calc."});
  // rfind with start position 0 can match only at the beginning, so this checks that the file
  // starts with the header: the file was still written although nothing could open it.
  EXPECT_EQ(ReadFile(m_path).rfind(kHeaderLine, 0), 0u);
}

// The file follows the list as the user sorted it.
TEST_F(GBSearchExportTest, RowsFollowTheListsOrder) {
  // Column 1 holds the user name, so descending order gives cy, bob, ann, the reverse of the order
  // in which the rows arrived.
  m_window->findChild<QTreeWidget*>("ScoresView")
      ->header()
      ->setSortIndicator(1, Qt::DescendingOrder);
  Export(m_path);
  const std::string content = ReadFile(m_path);
  // Searching for CRLF plus the name anchors each match at a line start, which also works for the
  // first row because the header ends with CRLF.
  EXPECT_LT(content.find("\r\ncy\t"), content.find("\r\nbob\t"));
  EXPECT_LT(content.find("\r\nbob\t"), content.find("\r\nann\t"));
}

TEST_F(GBSearchExportTest, CancellingTheDialogStopsSilently) {
  Export({});
  // The dialog was shown once, but with no name returned, no message box, spreadsheet launch or
  // file follows.
  EXPECT_EQ(m_harness.Prompts().SaveDialogs().size(), 1u);
  EXPECT_TRUE(m_harness.Prompts().Shown().empty());
  EXPECT_TRUE(m_harness.Spreadsheet().Opened().empty());
  EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
}

struct OverwriteCase {
  // The answer given to the overwrite question; replaced says whether the old contents must be
  // gone afterwards.
  PromptAnswer answer;
  bool replaced;
};

class GBSearchOverwriteTest : public GBSearchExportTest,
                              public testing::WithParamInterface<OverwriteCase> {};

TEST_P(GBSearchOverwriteTest, AnExistingFileIsReplacedOnlyOnYes) {
  // The earlier content holds a marker word that must vanish if the file is replaced and otherwise
  // stay byte for byte.
  WriteFile(m_path, "earlier content, longer than nothing\r\n");
  m_harness.Prompts().QueueAnswer(GetParam().answer);
  Export(m_path);
  // The overwrite question must come first; on Yes a second prompt follows the writing.
  ASSERT_GE(m_harness.Prompts().Shown().size(), 1u);
  EXPECT_EQ(m_harness.Prompts().Shown()[0].text, "File " + m_path + " exists, overwrite it?");
  EXPECT_EQ(m_harness.Prompts().Shown()[0].buttons, PromptButtons::YesNoCancel);
  const std::string content = ReadFile(m_path);
  if (GetParam().replaced) {
    EXPECT_EQ(content.rfind(kHeaderLine, 0), 0u);
    EXPECT_EQ(content.find("earlier"), std::string::npos);
    ASSERT_EQ(m_harness.Prompts().Shown().size(), 2u);
    EXPECT_EQ(m_harness.Spreadsheet().Opened().size(), 1u);
  } else {
    // No and Cancel both leave the old file untouched and launch nothing.
    EXPECT_EQ(content, "earlier content, longer than nothing\r\n");
    EXPECT_TRUE(m_harness.Spreadsheet().Opened().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, GBSearchOverwriteTest,
                         testing::Values(OverwriteCase{PromptAnswer::Yes, true},
                                         OverwriteCase{PromptAnswer::No, false},
                                         OverwriteCase{PromptAnswer::Cancel, false}));

TEST_F(GBSearchExportTest, AFileThatCannotBeWrittenGivesTheErrorBox) {
  // The subfolder doesn't exist, so opening the file for writing fails.
  const QString path = m_folder.filePath("no such folder/scores.tsv");
  Export(path);
  ASSERT_EQ(m_harness.Prompts().Shown().size(), 1u);
  // Only the prefix with the code is fixed; the rest of the error text is printed if the check
  // fails.
  EXPECT_TRUE(m_harness.Prompts().Shown()[0].text.startsWith("Error in Export:5 "))
      << m_harness.Prompts().Shown()[0].text.toStdString();
  EXPECT_EQ(m_harness.Prompts().Shown()[0].buttons, PromptButtons::Ok);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(m_harness.Spreadsheet().Opened().empty());
}

TEST_F(GBSearchExportTest, ASpreadsheetThatFailsToStartGivesTheErrorBoxAfterWriting) {
  // The launch failure's number and text follow "Error in Export:" in the only message, so the
  // success message is not shown.
  m_harness.Spreadsheet().FailWith(PlatformError{1, "The program could not be started"});
  Export(m_path);
  EXPECT_EQ(m_harness.Prompts().Texts(),
            std::vector<QString>{"Error in Export:1 The program could not be started"});
  // The file written before the failed launch stays in place.
  EXPECT_EQ(ReadFile(m_path).rfind(kHeaderLine, 0), 0u);
}

// The wire's 8-bit characters reach the file as the same bytes.
TEST_F(GBSearchExportTest, EightBitCharactersAreWrittenAsReceived) {
  // New results replace the listed rows, so the file holds only this record; the lone bytes E9 and
  // 80 are not valid UTF-8 and must still pass through unchanged.
  ASSERT_TRUE(
      m_harness.Deliver({{"Gradebook->Results", "", "9|t|Jos\xE9|\x80uro|1|2|UNUSED", ""}}));
  Export(m_path);
  EXPECT_EQ(ReadFile(m_path), std::string(kHeaderLine) + "Jos\xE9\tt\t\x80uro\t1\t2\tF\r\n");
}

}  // namespace
}  // namespace orvane::client
