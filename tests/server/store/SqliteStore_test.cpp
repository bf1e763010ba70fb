/*
 * Checks SqliteStore against a real file in a temporary folder. A new file is migrated to the
 * current schema in WAL mode, and reopening it keeps its data without migrating again. A file
 * marked with a newer schema, or one that cannot be opened, throws StoreError. A file of the first
 * schema is upgraded in place and keeps its rows. Each case starts from a store seeded with two
 * groups and a user in each, and QueryText reads the file through a connection of its own, so the
 * checks do not pass through the store.
 */
#include "server/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using testing::TemporaryFolder;

// Returns the first column of the first row of `sql`, run on a fresh connection to `path`, or an
// empty string when no row comes back.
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
    ASSERT_EQ(store->AddGroup({"Admins", "1,0,0", "May administer"}), StoreStatus::Ok);
    ASSERT_EQ(store->AddGroup({"Students", "0,0,0", ""}), StoreStatus::Ok);
    ASSERT_EQ(store->AddUser({"alice", "Alice A", "Students", "hash-a"}), StoreStatus::Ok);
    ASSERT_EQ(store->AddUser({"root", "", "Admins", "hash-r"}), StoreStatus::Ok);
  }

  TemporaryFolder folder;
  // Initialized after folder because members are built in declaration order, and File needs the
  // folder to exist.
  std::string path = folder.File("store.db");
  std::unique_ptr<SqliteStore> store;
};

TEST_F(SqliteStoreTest, NewFileIsMigratedInWalModeAndReopeningKeepsData) {
  EXPECT_EQ(store->SchemaVersion(), SqliteStore::kSchemaVersion);
  // journal_mode belongs to the file, so a separate connection reports what the store set.
  EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
  for (const char* table :
       {"groups", "users", "tests", "test_groups", "test_users", "scores", "sessions", "pictures",
        "test_withdrawals", "attempts", "sign_in_generations"}) {
    EXPECT_EQ(
        QueryText(path, std::string("SELECT name FROM sqlite_master WHERE name = '") + table + "'"),
        table);
  }
  // The first store is reset before reopening, so two stores never hold the file at once.
  store.reset();
  // Opening again must not run the migration twice (it would fail on existing tables).
  store = std::make_unique<SqliteStore>(path);
  store.reset();
  store = std::make_unique<SqliteStore>(path);
  EXPECT_EQ(store->SchemaVersion(), SqliteStore::kSchemaVersion);
  EXPECT_EQ(store->Users().size(), 2u);
}

TEST_F(SqliteStoreTest, FileFromNewerServerIsRefused) {
  store.reset();
  sqlite3* database = nullptr;
  sqlite3_open(path.c_str(), &database);
  sqlite3_exec(database, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(database);
  // The braces build a temporary inside the expression. Written with parentheses, the statement
  // would declare a variable named path.
  EXPECT_THROW(SqliteStore{path}, StoreError);
}

TEST_F(SqliteStoreTest, UnopenableFileIsAStoreError) {
  // The parent folder is never created, so the file cannot be opened.
  EXPECT_THROW(SqliteStore{folder.File("missing-folder/store.db")}, StoreError);
}

TEST_F(SqliteStoreTest, FileOfTheFirstSchemaGainsWhatCameLaterAndKeepsItsData) {
  store->PutTest({"t1", "First", "doc"});
  ASSERT_EQ(store->GrantTestToGroup("t1", "Students"), StoreStatus::Ok);
  store.reset();
  // What a server of the first schema left behind.
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  // Drops what later schema versions added and sets user_version back to 1. The next open then has
  // to run every later migration on top of the rows that are kept.
  ASSERT_EQ(sqlite3_exec(database,
                         "DROP TABLE test_withdrawals; ALTER TABLE tests DROP COLUMN preview; "
                         "ALTER TABLE scores DROP COLUMN recount; DROP TABLE attempts; "
                         "DROP TABLE sign_in_generations; PRAGMA user_version = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);

  store = std::make_unique<SqliteStore>(path);
  EXPECT_EQ(store->SchemaVersion(), SqliteStore::kSchemaVersion);
  ASSERT_EQ(store->TestsFor("alice").size(), 1u);
  // The preview column added by the upgrade is false for the test that was kept.
  EXPECT_FALSE(store->TestsFor("alice")[0].preview);
  // Attempts are kept from now on.
  const AttemptRecord attempt{"alice", "t1", store->NewSignInGeneration(), "answers", 3};
  EXPECT_EQ(store->WriteAttempt(attempt, AttemptWriteMode::Start), AttemptWriteStatus::Written);
  EXPECT_EQ(store->FindAttempt("alice", "t1"), attempt);
  EXPECT_EQ(store->WithdrawTest("alice", "t1"), StoreStatus::Ok);
  EXPECT_TRUE(store->TestsFor("alice").empty());
}

}  // namespace
}  // namespace orvane::server
