/*
 * Tests SqliteStore on a file in a temporary folder. These tests cover schema creation and
 * migration, case-insensitive user and group names, and grants and per-user withdrawals. They also
 * cover sessions, scores, pictures, user renames and the gradebook search. QueryText reads the
 * file directly with SQLite to see what the store wrote. The gradebook tests use DatedStore in
 * memory, where the test sets the time before each score is recorded.
 */
#include "server/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/server/DatedStore.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using testing::DatedStore;
using testing::LocalTime;
using testing::TemporaryFolder;

// Returns the first column of the first row as text, or an empty string when the query yields no
// row.
std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* database = nullptr;
  sqlite3_open(path.c_str(), &database);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
  std::string value;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return value;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<SqliteStore>(path);
    // A group is a name, a permission list and an authorization text.
    ASSERT_EQ(store->AddGroup({"Admins", "1,0,0", "May administer"}), StoreStatus::Ok);
    ASSERT_EQ(store->AddGroup({"Students", "0,0,0", ""}), StoreStatus::Ok);
    // A user is a name, an alias, a group and a password hash.
    ASSERT_EQ(store->AddUser({"alice", "Alice A", "Students", "hash-a"}), StoreStatus::Ok);
    ASSERT_EQ(store->AddUser({"root", "", "Admins", "hash-r"}), StoreStatus::Ok);
  }

  TemporaryFolder folder;
  std::string path = folder.File("store.db");
  std::unique_ptr<SqliteStore> store;
};

TEST_F(SqliteStoreTest, NewFileIsMigratedInWalModeAndReopeningKeepsData) {
  EXPECT_EQ(store->SchemaVersion(), SqliteStore::kSchemaVersion);
  EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
  // Each of the nine tables must be listed in sqlite_master.
  for (const char* table : {"groups", "users", "tests", "test_groups", "test_users", "scores",
                            "sessions", "pictures", "test_withdrawals"}) {
    EXPECT_EQ(
        QueryText(path, std::string("SELECT name FROM sqlite_master WHERE name = '") + table + "'"),
        table);
  }
  store.reset();
  // Opening again must not run the migration twice (it would fail on existing tables).
  store = std::make_unique<SqliteStore>(path);
  store.reset();
  // A third open proves the second left the version as it was.
  store = std::make_unique<SqliteStore>(path);
  EXPECT_EQ(store->SchemaVersion(), SqliteStore::kSchemaVersion);
  // Both users added in SetUp are still there.
  EXPECT_EQ(store->Users().size(), 2u);
}

TEST_F(SqliteStoreTest, FileFromNewerServerIsRefused) {
  store.reset();
  sqlite3* database = nullptr;
  sqlite3_open(path.c_str(), &database);
  // The store reads user_version as the schema version, so 99 stands for a file written by a newer
  // schema.
  sqlite3_exec(database, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(database);
  EXPECT_THROW(SqliteStore{path}, StoreError);
}

TEST_F(SqliteStoreTest, UnopenableFileIsAStoreError) {
  // The folder does not exist, so the file cannot be created.
  EXPECT_THROW(SqliteStore{folder.File("missing-folder/store.db")}, StoreError);
}

TEST_F(SqliteStoreTest, NamesAreUniqueAndFoundWithoutRegardToCase) {
  // A name differing only in letter case counts as taken.
  EXPECT_EQ(store->AddGroup({"ADMINS", "0", ""}), StoreStatus::AlreadyExists);
  EXPECT_EQ(store->AddUser({"ALICE", "", "Students", "x"}), StoreStatus::AlreadyExists);
  // A user needs an existing group.
  EXPECT_EQ(store->AddUser({"bob", "", "NoSuchGroup", "x"}), StoreStatus::NotFound);

  auto group = store->FindGroup("admins");
  ASSERT_TRUE(group);
  // The name comes back in the case it was stored in, whatever case was searched.
  EXPECT_EQ(group->name, "Admins");
  EXPECT_EQ(group->permissions, "1,0,0");
  EXPECT_EQ(group->authorization, "May administer");

  auto user = store->FindUser("Alice");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->name, "alice");
  EXPECT_EQ(user->alias, "Alice A");
  EXPECT_EQ(user->group, "Students");
  EXPECT_EQ(user->passwordHash, "hash-a");
}

TEST_F(SqliteStoreTest, PasswordHashAndRemovalReportMissingUsers) {
  EXPECT_EQ(store->SetPasswordHash("ALICE", "hash-b"), StoreStatus::Ok);
  EXPECT_EQ(store->FindUser("alice")->passwordHash, "hash-b");
  EXPECT_EQ(store->SetPasswordHash("nobody", "x"), StoreStatus::NotFound);
  EXPECT_EQ(store->RemoveUser("nobody"), StoreStatus::NotFound);
  EXPECT_EQ(store->RemoveUser("Alice"), StoreStatus::Ok);
  EXPECT_FALSE(store->FindUser("alice"));
}

TEST_F(SqliteStoreTest, TestsAreListedAndServedOnlyToGrantedGroups) {
  // High bytes and a NUL must survive: documents are Windows-1252 bytes.
  const std::string document = std::string("{HEADER}|Caf\xE9|0\r\nq1|a\0b|1\r\n", 24);
  store->PutTest({"t1", "First", document});
  store->PutTest({"t2", "Second", "doc2"});
  EXPECT_EQ(store->GrantTestToGroup("t1", "students"), StoreStatus::Ok);
  // Granting again, in either letter case, still reports Ok.
  EXPECT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  EXPECT_EQ(store->GrantTestToGroup("t2", "Admins"), StoreStatus::Ok);
  // The test must exist, and so must the group on the next line.
  EXPECT_EQ(store->GrantTestToGroup("t3", "Admins"), StoreStatus::NotFound);
  EXPECT_EQ(store->GrantTestToGroup("t1", "Nobody"), StoreStatus::NotFound);

  auto tests = store->TestsFor("ALICE");
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_EQ(tests[0].id, "t1");
  EXPECT_EQ(tests[0].name, "First");

  auto served = store->FindTestFor("alice", "t1");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->document, document);
  EXPECT_FALSE(store->FindTestFor("alice", "t2"));
  // Test ids are matched with their letter case, unlike user and group names.
  EXPECT_FALSE(store->FindTestFor("alice", "T1"));
  EXPECT_FALSE(store->FindTestFor("nobody", "t1"));

  // Importing again under the same identifier replaces the document and keeps the grants.
  store->PutTest({"t1", "First, revised", "new"});
  EXPECT_EQ(store->FindTestFor("alice", "t1")->document, "new");
  EXPECT_EQ(store->TestsFor("alice")[0].name, "First, revised");
}

TEST_F(SqliteStoreTest, FileOfTheFirstSchemaGainsWhatCameLaterAndKeepsItsData) {
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  store.reset();
  // What a server of the first schema left behind.
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  // Removes what later schemas added and sets user_version to 1, so the next open must run the
  // later migrations on existing data.
  ASSERT_EQ(sqlite3_exec(database,
                         "DROP TABLE test_withdrawals; ALTER TABLE tests DROP COLUMN preview; "
                         "ALTER TABLE scores DROP COLUMN recount; "
                         "PRAGMA user_version = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);

  store = std::make_unique<SqliteStore>(path);
  EXPECT_EQ(store->SchemaVersion(), SqliteStore::kSchemaVersion);
  ASSERT_EQ(store->TestsFor("alice").size(), 1u);
  // A test that existed before the preview column is not a preview.
  EXPECT_FALSE(store->TestsFor("alice")[0].preview);
  // Works only if the withdrawals table was created again.
  EXPECT_EQ(store->WithdrawTest("alice", "t1"), StoreStatus::Ok);
  EXPECT_TRUE(store->TestsFor("alice").empty());
}

TEST_F(SqliteStoreTest, WithdrawalTakesTheTestFromOneUserOnly) {
  ASSERT_EQ(store->AddUser({"carol", "", "Students", "hash-c"}), StoreStatus::Ok);
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);

  EXPECT_EQ(store->WithdrawTest("ALICE", "t1"), StoreStatus::Ok);
  // Withdrawing a second time is not an error.
  EXPECT_EQ(store->WithdrawTest("alice", "t1"), StoreStatus::Ok) << "withdrawing twice";
  EXPECT_TRUE(store->TestsFor("alice").empty());
  EXPECT_FALSE(store->FindTestFor("alice", "t1"));
  // The group grant stays for everyone else.
  ASSERT_EQ(store->TestsFor("carol").size(), 1u);
  EXPECT_TRUE(store->FindTestFor("carol", "t1"));

  // The user must exist, and so must the test on the next line.
  EXPECT_EQ(store->WithdrawTest("nobody", "t1"), StoreStatus::NotFound);
  EXPECT_EQ(store->WithdrawTest("alice", "no-test"), StoreStatus::NotFound);
}

TEST_F(SqliteStoreTest, ScoreEndsOnlyThatUsersSessionOfThatTest) {
  ASSERT_EQ(store->AddUser({"carol", "", "Students", "hash-c"}), StoreStatus::Ok);
  store->PutTest({"t1", "First", "doc"});
  store->PutTest({"t2", "Second", "doc"});
  ASSERT_EQ(store->SaveSession("alice", "t1", "old"), StoreStatus::Ok);
  // Saving again for the same user and test replaces the saved text.
  ASSERT_EQ(store->SaveSession("alice", "t1", "new"), StoreStatus::Ok);
  ASSERT_EQ(store->SaveSession("alice", "t2", "other test"), StoreStatus::Ok);
  ASSERT_EQ(store->SaveSession("carol", "t1", "other user"), StoreStatus::Ok);
  // Both the user and the test must exist for a session.
  EXPECT_EQ(store->SaveSession("nobody", "t1", "x"), StoreStatus::NotFound);
  EXPECT_EQ(store->SaveSession("alice", "no-test", "x"), StoreStatus::NotFound);
  EXPECT_EQ(store->FindSession("Alice", "t1"), "new");

  // Recording a score clears only alice's session for t1; her t2 session and carol's t1 session
  // remain.
  store->RecordScore({"alice", "t1", "First", "3/4", "TestScore"});
  store->RecordScore({"alice", "t1", "First", "A+", "TestScoreCustom"});
  EXPECT_FALSE(store->FindSession("alice", "t1"));
  EXPECT_EQ(store->FindSession("alice", "t2"), "other test");
  EXPECT_EQ(store->FindSession("carol", "t1"), "other user");
  const std::vector<ScoreRecord> expected{{"alice", "t1", "First", "3/4", "TestScore"},
                                          {"alice", "t1", "First", "A+", "TestScoreCustom"}};
  // Scores come back in the order they were recorded.
  EXPECT_EQ(store->ScoresFor("alice"), expected);
  // The gradebook keeps the entries of a user who is gone.
  ASSERT_EQ(store->RemoveUser("alice"), StoreStatus::Ok);
  // Removing the user leaves their scores in place.
  EXPECT_EQ(store->ScoresFor("alice"), expected);
}

TEST_F(SqliteStoreTest, PicturesComeBackByteForByteWhateverTheLetterCase) {
  // Ten bytes including a NUL and 0xFF, length given explicitly.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  store->PutPicture("Logo.png", "first");
  // The second picture differs from the first name only in case, so it replaces the first.
  store->PutPicture("logo.PNG", bytes);
  EXPECT_EQ(store->FindPicture("LOGO.png"), bytes);
  EXPECT_FALSE(store->FindPicture("missing.png"));
}

TEST_F(SqliteStoreTest, RenamingAUserTakesHisScoresSessionsAndGrantsAlong) {
  store->PutTest({"t1", "First", "doc"});
  store->PutTest({"t2", "Second", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  ASSERT_EQ(store->AddUser({"bob", "Bob", "Students", "hash-b"}), StoreStatus::Ok);
  store->RecordScore({"bob", "t1", "First", "3/4", "TestScore"});
  ASSERT_EQ(store->SaveSession("bob", "t1", "saved"), StoreStatus::Ok);
  ASSERT_EQ(store->WithdrawTest("bob", "t1"), StoreStatus::Ok);

  // An empty hash keeps the password.
  ASSERT_EQ(store->UpdateUser("BOB", {"rob", "Rob", "Admins", ""}), StoreStatus::Ok);
  // The rename moves scores, the session and the withdrawal to the new name.
  EXPECT_FALSE(store->FindUser("bob"));
  const auto rob = store->FindUser("rob");
  ASSERT_TRUE(rob);
  EXPECT_EQ(rob->alias, "Rob");
  EXPECT_EQ(rob->group, "Admins");
  EXPECT_EQ(rob->passwordHash, "hash-b");
  EXPECT_EQ(store->ScoresFor("rob"),
            (std::vector<ScoreRecord>{{"rob", "t1", "First", "3/4", "TestScore"}}));
  EXPECT_TRUE(store->ScoresFor("bob").empty());
  EXPECT_EQ(store->FindSession("rob", "t1"), "saved");
  // The withdrawal follows him too.
  ASSERT_EQ(store->UpdateUser("rob", {"rob", "Rob", "Students", "hash-new"}), StoreStatus::Ok);
  // Back in Students, rob is still denied t1 because the withdrawal moved with him.
  EXPECT_FALSE(store->FindTestFor("rob", "t1"));
  EXPECT_EQ(store->FindUser("rob")->passwordHash, "hash-new");
  // Only his letter case changes.
  ASSERT_EQ(store->UpdateUser("rob", {"Rob", "Rob", "Students", ""}), StoreStatus::Ok);
  // A rename that only changes the letter case is allowed and stored.
  EXPECT_EQ(store->FindUser("rob")->name, "Rob");
}

TEST_F(SqliteStoreTest, ChangingAUserIsRefusedWithoutTouchingAnything) {
  // The score checks that the refused changes leave scores as they were.
  store->RecordScore({"alice", "t1", "First", "3/4", "TestScore"});
  struct Row {
    const char* oldName;
    UserRecord user;
    StoreStatus status;
  };
  // Each row fails one check: the old user is missing, the new group is missing, or the new name
  // belongs to root in another case.
  const Row rows[] = {
      {"nobody", {"nobody2", "", "Students", ""}, StoreStatus::NotFound},
      {"alice", {"alice", "", "No Group", ""}, StoreStatus::NotFound},
      {"alice", {"ROOT", "", "Students", ""}, StoreStatus::AlreadyExists},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(store->UpdateUser(row.oldName, row.user), row.status) << row.user.name;
  }
  const auto alice = store->FindUser("alice");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->alias, "Alice A");
  EXPECT_EQ(alice->group, "Students");
  EXPECT_EQ(store->ScoresFor("alice").size(), 1u);
  // The clash with ROOT did not change root either.
  EXPECT_EQ(store->FindUser("root")->group, "Admins");
}

class GradebookSearchStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entries on three days, the second one the whole day long.
    Record(LocalTime(2026, 3, 1, 23, 59, 59), {"alice", "t1", "First", "1/2", "TestScore"});
    Record(LocalTime(2026, 3, 2, 0, 0, 0), {"Alice", "t2", "Second", "Pass", "TestScoreCustom"});
    Record(LocalTime(2026, 3, 2, 23, 59, 59), {"bob", "t1", "First", "2/2", "TestScore"});
    Record(LocalTime(2026, 3, 3, 0, 0, 0), {"alice", "t1", "First", "0/2", "TestScore"});
  }

  void Record(std::chrono::system_clock::time_point when, const ScoreRecord& score) {
    // The store stamps each score with this time.
    store.now = when;
    store.RecordScore(score);
  }

  // The scores found, in the order returned.
  std::vector<std::string> Found(const GradebookFilter& filter) {
    std::vector<std::string> found;
    for (const GradebookEntry& entry : store.SearchScores(filter)) {
      found.push_back(entry.score.userName + " " + entry.score.score);
    }
    return found;
  }

  // An in-memory database, so each test starts empty.
  DatedStore store{":memory:"};
};

TEST_F(GradebookSearchStoreTest, EntriesCarryTheirNumberAndLocalTime) {
  // The filter holds from date, to date, user name, test and limit; empty text sets no bound, and
  // a limit of 10 is above the four entries.
  const auto entries = store.SearchScores({"", "", "", "", 10});
  ASSERT_EQ(entries.size(), 4u);
  // The time is stored as local time in "YYYY-MM-DD HH:MM:SS" form.
  EXPECT_EQ(entries[0].submittedAt, "2026-03-01 23:59:59");
  EXPECT_EQ(entries[3].submittedAt, "2026-03-03 00:00:00");
  EXPECT_LT(entries[0].id, entries[1].id);
  // The user name keeps the case it was recorded with.
  EXPECT_EQ(entries[1].score, (ScoreRecord{"Alice", "t2", "Second", "Pass", "TestScoreCustom"}));
}

TEST_F(GradebookSearchStoreTest, FiltersTakeWholeDaysAndIgnoreLetterCase) {
  struct Row {
    GradebookFilter filter;
    std::vector<std::string> found;
  };
  // Date bounds are inclusive and cover the whole day from 00:00:00 to 23:59:59; a start date
  // after the end date finds nothing. The user must match whole, so "ali" finds nothing. The test
  // filter matches either the id (T2) or the name (first).
  const Row rows[] = {
      {{"2026-03-02", "2026-03-02", "", "", 10}, {"Alice Pass", "bob 2/2"}},
      {{"2026-03-02", "", "", "", 10}, {"Alice Pass", "bob 2/2", "alice 0/2"}},
      {{"", "2026-03-01", "", "", 10}, {"alice 1/2"}},
      {{"2026-03-04", "", "", "", 10}, {}},
      {{"2026-03-03", "2026-03-01", "", "", 10}, {}},
      {{"", "", "ALICE", "", 10}, {"alice 1/2", "Alice Pass", "alice 0/2"}},
      {{"", "", "ali", "", 10}, {}},
      {{"", "", "", "T2", 10}, {"Alice Pass"}},
      {{"", "", "", "first", 10}, {"alice 1/2", "bob 2/2", "alice 0/2"}},
      {{"", "", "alice", "First", 10}, {"alice 1/2", "alice 0/2"}},
      // A cap keeps the latest entries, oldest first.
      {{"", "", "", "", 2}, {"bob 2/2", "alice 0/2"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Found(row.filter), row.found)
        << row.filter.fromDate << "|" << row.filter.toDate << "|" << row.filter.userName << "|"
        << row.filter.test << "|" << row.filter.limit;
  }
}

TEST_F(GradebookSearchStoreTest, CountsAUsersEntriesWhateverTheLetterCase) {
  // The three entries for alice and Alice count together.
  EXPECT_EQ(store.CountScores("ALICE"), 3u);
  EXPECT_EQ(store.CountScores("bob"), 1u);
  EXPECT_EQ(store.CountScores("nobody"), 0u);
}

}  // namespace
}  // namespace orvane::server
