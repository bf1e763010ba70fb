/*
 * Exercises AnswerJournal, which keeps one user's progress through one test in a file so it can be
 * loaded back. Each change through SetOrder, Record, SetVariable or Replace updates the in-memory
 * session. It then rewrites the whole file as one header line followed by the session text from
 * Build. Load returns none when the file is missing, empty, headerless, written for another user
 * and test, a symlink, or over kMaxJournalBytes. File names stay inside the folder, and user names
 * differing only in ASCII case share one. RemoveJournalsOfOtherUsers deletes every other user's
 * journals and leftover temporaries.
 */
#include "core/quiz/AnswerJournal.h"

#include "core/util/TextChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A root of its own per test; the journals go to "journals" below it, which the journal creates.
class AnswerJournalTest : public ::testing::Test {
 protected:
  // Each test's root is named after the test plus a random number, so runs do not collide. It is
  // emptied first in case a stale one exists.
  void SetUp() override {
    m_root = fs::temp_directory_path() /
             ("orvane_answer_journal_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(std::random_device{}()));
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    // Only the path is set here. Leaving the folder absent lets tests call Load before it exists
    // and see the mode the journal gives it.
    m_folder = m_root / "journals";
  }
  void TearDown() override { fs::remove_all(m_root); }

  // The statement is derived from the position, so only position, UniqID, answer and the skipped
  // flag vary across tests.
  static QuestionProgress Progress(long long position, std::string uniqID, std::string answer,
                                   bool skipped = false) {
    QuestionProgress progress;
    progress.position = position;
    progress.statement = "Statement " + std::to_string(position);
    progress.answer = std::move(answer);
    progress.uniqID = std::move(uniqID);
    progress.skipped = skipped;
    return progress;
  }

  // Binary mode keeps the CR LF and arbitrary bytes the tests write exactly.
  static void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Lists a folder's direct entries, so tests can show that no temporary or stray file is left.
  std::vector<fs::path> FilesIn(const fs::path& folder) const {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      files.push_back(entry.path());
    }
    return files;
  }

  fs::path m_root;
  fs::path m_folder;
};

TEST_F(AnswerJournalTest, RecordedAnswersLoadBackAsTheSessionText) {
  AnswerJournal journal(m_folder, "alice", "T1");
  // The wire's 8-bit text, separators and line breaks included, stays byte for byte.
  const std::string answer = "caf\xE9 | 100% = \x80\xFF; (a,b)\r\nnext";
  ASSERT_TRUE(journal.SetOrder("Q#1,Q#2,Q#3"));
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", answer)));
  ASSERT_TRUE(journal.Record(Progress(2, "Q#2", "", true)));
  ASSERT_TRUE(journal.SetVariable("score", "5"));
  // An all-digit UniqID is stored under its position instead, as the curQuestion and third answer
  // checks show.
  ASSERT_TRUE(journal.Record(Progress(3, "17", "Paris")));

  // A fresh journal object loads what the first one wrote, so this compares the file, not memory.
  const std::optional<SessionData> loaded = AnswerJournal(m_folder, "alice", "T1").Load();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, journal.Session());
  EXPECT_EQ(loaded->curQuestion, "3");  // a numeric UniqID is named by its position
  EXPECT_EQ(loaded->order, "Q#1,Q#2,Q#3");
  EXPECT_EQ(loaded->variables, (std::vector<SessionVariable>{{"score", "5"}}));
  ASSERT_EQ(loaded->answers.size(), 3u);
  // The answer with CR LF and "|" loads unchanged, so the session text carries such bytes without
  // splitting on them.
  EXPECT_EQ(loaded->answers[0], (SessionAnswer{"Q#1", answer, "Q#1", false}));
  EXPECT_EQ(loaded->answers[1], (SessionAnswer{"Q#2", "", "Q#2", true}));
  EXPECT_EQ(loaded->answers[2], (SessionAnswer{"17", "Paris", "3", false}));
}

TEST_F(AnswerJournalTest, TheFileIsAHeaderLineThenTheServersSessionText) {
  AnswerJournal journal(m_folder, "alice", "T1");
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  const std::string text = ReadFile(journal.File());
  // Everything after the first CR LF must equal Session().Build(), so the header is exactly one
  // line.
  const std::string body = text.substr(text.find("\r\n") + 2);
  EXPECT_TRUE(text.starts_with("{ORVANE-ANSWER-JOURNAL}|1|"));
  EXPECT_EQ(body, journal.Session().Build());
}

TEST_F(AnswerJournalTest, EachChangeRewritesTheWholeFileAndLeavesNoTemporaryFile) {
  AnswerJournal journal(m_folder, "alice", "T1");
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Rome")));
  ASSERT_TRUE(journal.Record(Progress(2, "Q#2", "Blue")));
  // Recording position 1 again replaces its answer rather than adding a third row, and curQuestion
  // follows the latest record.
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  std::optional<SessionData> loaded = journal.Load();
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->answers.size(), 2u);
  EXPECT_EQ(loaded->answers[0].answer, "Paris");
  EXPECT_EQ(loaded->curQuestion, "Q#1");
  // Only the journal file remains; no temporary is left beside it after three rewrites.
  EXPECT_EQ(FilesIn(m_folder), std::vector<fs::path>{journal.File()});

  // Replace with an empty session still writes a file that loads as an empty session, not as none.
  ASSERT_TRUE(journal.Replace(SessionData{}));
  loaded = journal.Load();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(loaded->answers.empty());
}

TEST_F(AnswerJournalTest, ANewRunStartsEmptyAndItsFirstChangeReplacesTheOldFile) {
  ASSERT_TRUE(AnswerJournal(m_folder, "alice", "T1").Record(Progress(1, "Q#1", "Rome")));
  // A new object does not start from the file: its session is empty. Load still returns the
  // earlier run's data until the first change overwrites it.
  AnswerJournal next(m_folder, "alice", "T1");
  EXPECT_TRUE(next.Session().answers.empty());
  ASSERT_TRUE(next.Load().has_value());  // what the earlier run left, read before any change
  ASSERT_TRUE(next.SetOrder("Q#2,Q#1"));
  EXPECT_TRUE(next.Load()->answers.empty());
}

TEST_F(AnswerJournalTest, FolderAndFileAreOwnerOnly) {
  AnswerJournal journal(m_folder, "alice", "T1");
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  // The folder is 0700 and the file 0600.
  EXPECT_EQ(fs::status(m_folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(journal.File()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AnswerJournalTest, AnExistingOpenFolderIsMadeOwnerOnly) {
  fs::create_directories(m_folder);
  // Opening an existing folder to 0777 first shows that the journal narrows its mode, not only on
  // creation.
  fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  AnswerJournal journal(m_folder, "alice", "T1");
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  EXPECT_EQ(fs::status(m_folder).permissions(), fs::perms::owner_all);
}

TEST_F(AnswerJournalTest, HostileNamesStayInsideTheFolderAndNeverShareAFile) {
  // The names mix traversal, absolute paths, both kinds of separator, a drive name, controls, a
  // NUL, 8-bit bytes and very long names. They also include user "a-b" with test "b" against user
  // "a" with test "-b", which would meet if simply joined with a dash.
  const std::vector<std::string> names = {"",
                                          "..",
                                          ".",
                                          "../../escape",
                                          "/etc/passwd",
                                          "a/b",
                                          "a\\b",
                                          "C:",
                                          "x\r\ny",
                                          "tab\there",
                                          std::string("nul\0byte", 8),
                                          "\x01\x7F\xFF",
                                          std::string(1000, 'u'),
                                          std::string(1001, 'u'),
                                          "a-b",
                                          "a",
                                          "ab"};
  std::set<fs::path> files;
  std::size_t pairs = 0;
  for (const std::string& user : names) {
    for (const std::string& test : {std::string("T1"), std::string("../T1"), std::string(300, 't'),
                                    std::string("b"), std::string("-b")}) {
      AnswerJournal journal(m_folder, user, test);
      // Each file must sit directly in the folder, be a plain name and stay within 200 bytes,
      // whatever the input length.
      EXPECT_EQ(journal.File().parent_path(), m_folder);
      const std::string fileName = journal.File().filename().string();
      EXPECT_TRUE(IsPlainFileName(fileName)) << fileName;
      EXPECT_LE(fileName.size(), 200u);
      // The answer records the pair, so the later load can tell which journal it read.
      ASSERT_TRUE(journal.Record(Progress(1, "Q#1", user + "|" + test)));
      files.insert(journal.File());
      ++pairs;
    }
  }
  // 17 users times 5 tests give 85 pairs, and 85 distinct paths mean no two pairs share a file.
  EXPECT_EQ(files.size(), pairs);
  EXPECT_EQ(FilesIn(m_folder).size(), pairs);
  // The root holds only the journals folder, so no name escaped upward.
  EXPECT_EQ(FilesIn(m_root), std::vector<fs::path>{m_folder});  // nothing landed beside it
  // Every pair reads back its own answers.
  for (const std::string& user : names) {
    const std::optional<SessionData> loaded = AnswerJournal(m_folder, user, "b").Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->answers.at(0).answer, user + "|b");
  }
}

TEST_F(AnswerJournalTest, UserNamesDifferOnlyBeyondAsciiLetterCaseAsOnTheServer) {
  ASSERT_TRUE(AnswerJournal(m_folder, "Alice", "T1").Record(Progress(1, "Q#1", "Paris")));
  // ASCII case is folded in user names, so all three spellings name one file.
  EXPECT_EQ(AnswerJournal(m_folder, "ALICE", "T1").File(),
            AnswerJournal(m_folder, "alice", "T1").File());
  EXPECT_TRUE(AnswerJournal(m_folder, "alice", "T1").Load().has_value());
  // Test ids are exact, and letters beyond ASCII are not folded (the server does not fold them).
  EXPECT_FALSE(AnswerJournal(m_folder, "alice", "t1").Load().has_value());
  // Bytes above 0x7F are compared exactly, so these two names give different files.
  EXPECT_NE(AnswerJournal(m_folder, "\xC9lise", "T1").File(),
            AnswerJournal(m_folder, "\xE9lise", "T1").File());
}

TEST_F(AnswerJournalTest, AJournalOfAnotherPairUnderThisNameLoadsAsNone) {
  AnswerJournal bob(m_folder, "bob", "T1");
  ASSERT_TRUE(bob.Record(Progress(1, "Q#1", "Paris")));
  // As if two long names had hashed alike: the header tells the journals apart.
  AnswerJournal alice(m_folder, "alice" + std::string(300, 'x'), "T1");
  // The folder must exist for copy_file, and alice has recorded nothing to create it.
  fs::create_directories(m_folder);
  fs::copy_file(bob.File(), alice.File());
  EXPECT_FALSE(alice.Load().has_value());
  EXPECT_TRUE(bob.Load().has_value());
}

TEST_F(AnswerJournalTest, MissingEmptyCorruptBinaryAndOversizedFilesLoadAsNone) {
  AnswerJournal journal(m_folder, "alice", "T1");
  EXPECT_FALSE(journal.Load().has_value());  // no folder yet
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  const std::string good = ReadFile(journal.File());
  // The header is the first line with its CR LF, kept to build files below that pass or fail on
  // what follows it.
  const std::string header = good.substr(0, good.find("\r\n") + 2);

  WriteFile(journal.File(), "");
  EXPECT_FALSE(journal.Load().has_value());
  WriteFile(journal.File(), "CurQuestion=Q#1\r\n\r\n\r\nx|Paris|Q#1|False\r\n");  // no header
  EXPECT_FALSE(journal.Load().has_value());
  // The header must be ended by CR LF; a header alone without one does not load.
  WriteFile(journal.File(), header.substr(0, header.size() - 2));  // a header, no line end
  EXPECT_FALSE(journal.Load().has_value());

  // A fixed seed makes the 64 KiB of random bytes the same on every run.
  std::mt19937 random(7);
  std::string binary(64 * 1024, '\0');
  for (char& byte : binary) byte = static_cast<char>(random() & 0xFF);
  WriteFile(journal.File(), binary);
  EXPECT_FALSE(journal.Load().has_value());

  // Past the cap the file is not read, even with a good header.
  std::string oversized = good;
  oversized.resize(static_cast<std::size_t>(kMaxJournalBytes) + 1, 'x');
  WriteFile(journal.File(), oversized);
  EXPECT_FALSE(journal.Load().has_value());
  // At the cap it is.
  oversized.resize(static_cast<std::size_t>(kMaxJournalBytes));
  WriteFile(journal.File(), oversized);
  EXPECT_TRUE(journal.Load().has_value());

  // A good header before garbage reads as whatever the session text makes of it, without harm.
  WriteFile(journal.File(), header + binary);
  EXPECT_NO_FATAL_FAILURE((void)journal.Load());

  // A folder where the file should be: nothing to read, and writing fails without throwing.
  fs::remove(journal.File());
  fs::create_directory(journal.File());
  EXPECT_FALSE(journal.Load().has_value());
  EXPECT_FALSE(journal.Record(Progress(1, "Q#1", "Paris")));
  fs::remove(journal.File());
}

TEST_F(AnswerJournalTest, ASymlinkIsNotFollowed) {
  AnswerJournal journal(m_folder, "alice", "T1");
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  const fs::path elsewhere = m_root / "elsewhere";
  // Moving the file away and linking its name to it leaves a symlink to a valid journal, which
  // Load still refuses.
  fs::rename(journal.File(), elsewhere);
  fs::create_symlink(elsewhere, journal.File());
  EXPECT_FALSE(journal.Load().has_value());
  // A write replaces the link, not the file it points at.
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Rome")));
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(journal.File())));
  EXPECT_EQ(AnswerJournal(m_folder, "alice", "T1").Load()->answers.at(0).answer, "Rome");
  // The old target still holds Paris, so the write made a new file in place of the link.
  EXPECT_NE(ReadFile(elsewhere).find("Paris"), std::string::npos);
}

TEST_F(AnswerJournalTest, RemoveDeletesTheFileAndForgetsTheAnswers) {
  AnswerJournal journal(m_folder, "alice", "T1");
  EXPECT_TRUE(journal.Remove());  // nothing there is fine
  ASSERT_TRUE(journal.Record(Progress(1, "Q#1", "Paris")));
  EXPECT_TRUE(journal.Remove());
  EXPECT_FALSE(fs::exists(journal.File()));
  EXPECT_FALSE(journal.Load().has_value());
  // Remove also clears the in-memory session, not only the file.
  EXPECT_TRUE(journal.Session().answers.empty());
}

TEST_F(AnswerJournalTest, RemoveJournalsOfOtherUsersKeepsTheUsersJournalsAndEverythingElse) {
  AnswerJournal alice1(m_folder, "Alice", "T1");
  AnswerJournal alice2(m_folder, "alice", "T2");
  AnswerJournal bob(m_folder, "bob", "T1");
  AnswerJournal carol(m_folder, std::string(400, 'c'), "T1");  // a hashed name
  for (AnswerJournal* journal : {&alice1, &alice2, &bob, &carol}) {
    ASSERT_TRUE(journal->Record(Progress(1, "Q#1", "Paris")));
  }
  // A temporary file bob's client left when it crashed.
  const fs::path bobTemporary = fs::path(bob.File().string() + ".123-0.tmp");
  fs::copy_file(bob.File(), bobTemporary);
  // Things that are not journals: other files, a journal-like name without a journal header, an
  // oversized one, a folder.
  const fs::path notes = m_folder / "notes.txt";
  const fs::path lookalike = m_folder / "orvane-journal-00.journal";
  const fs::path big = m_folder / "orvane-journal-01.journal";
  const fs::path subfolder = m_folder / "orvane-journal-02.journal.x.tmp";
  WriteFile(notes, ReadFile(bob.File()));
  WriteFile(lookalike, "not a journal");
  std::string bigText = ReadFile(bob.File());
  bigText.resize(static_cast<std::size_t>(kMaxJournalBytes) + 1, 'x');
  WriteFile(big, bigText);
  fs::create_directory(subfolder);

  // The 3 are bob's journal, his temporary and carol's hashed journal. Both Alice journals survive
  // because "ALICE" matches them case-blind.
  EXPECT_EQ(RemoveJournalsOfOtherUsers(m_folder, "ALICE"), 3u);
  EXPECT_TRUE(alice1.Load().has_value());
  EXPECT_TRUE(alice2.Load().has_value());
  EXPECT_FALSE(fs::exists(bob.File()));
  EXPECT_FALSE(fs::exists(bobTemporary));
  EXPECT_FALSE(fs::exists(carol.File()));
  for (const fs::path& kept : {notes, lookalike, big, subfolder}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  // A second run finds nothing left, and a missing folder gives 0 rather than an error.
  EXPECT_EQ(RemoveJournalsOfOtherUsers(m_folder, "alice"), 0u);
  EXPECT_EQ(RemoveJournalsOfOtherUsers(m_root / "missing", "alice"), 0u);
}

}  // namespace
}  // namespace orvane
