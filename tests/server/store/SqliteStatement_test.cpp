/*
 * Checks the statement cache behind SqliteStatement on an in-memory SQLite database that holds
 * three rows. A statement taken from the cache comes back reset, with fresh bindings, even if its
 * last user left it half-read. A statement that is still being stepped is not handed to a nested
 * caller with the same text. Text that fails to prepare throws a StoreError carrying SQLite's
 * message on every attempt, and the cache still serves good text afterwards. The table and its
 * rows are built with uncached statements; only Read and the cases go through m_cache.
 */
#include "server/store/SqliteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "server/store/Store.h"

namespace orvane::server {
namespace {

class SqliteStatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The database is in memory, so each case starts with its own table and its own three rows.
    ASSERT_EQ(sqlite3_open(":memory:", &m_database), SQLITE_OK);
    SqliteStatement(m_database, "CREATE TABLE t (x TEXT)").Run();
    for (const char* value : {"a", "b", "c"}) {
      SqliteStatement(m_database, "INSERT INTO t VALUES (?1)").Bind(1, value).Run();
    }
  }
  void TearDown() override {
    // sqlite3_close refuses a connection that still has unfinalized statements, so the cache is
    // emptied before the database closes.
    m_cache.Clear();
    sqlite3_close(m_database);
  }

  // Steps a statement from the cache with `after` bound to ?1 and collects the first column of
  // every row it returns.
  std::vector<std::string> Read(const char* sql, const char* after = "") {
    SqliteStatement statement(m_database, m_cache, sql);
    statement.Bind(1, after);
    std::vector<std::string> rows;
    while (statement.Step()) rows.push_back(statement.Text(0));
    return rows;
  }

  static constexpr const char* kAfter = "SELECT x FROM t WHERE x > ?1 ORDER BY x";
  sqlite3* m_database = nullptr;
  SqliteStatementCache m_cache;
};

TEST_F(SqliteStatementCacheTest, AReusedStatementStartsAfreshWithItsNewValues) {
  EXPECT_EQ(Read(kAfter, "a"), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Read(kAfter, "b"), (std::vector<std::string>{"c"}));
  // A statement left half-read is reset when it ends, so the next caller sees every row.
  {
    SqliteStatement halfRead(m_database, m_cache, kAfter);
    halfRead.Bind(1, "");
    ASSERT_TRUE(halfRead.Step());
  }
  EXPECT_EQ(Read(kAfter), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SqliteStatementCacheTest, TheSameTextInUseFurtherUpGetsAStatementOfItsOwn) {
  // outer keeps the cached statement mid-step while Read runs the same text, so Read must be given
  // a second statement.
  SqliteStatement outer(m_database, m_cache, kAfter);
  outer.Bind(1, "");
  ASSERT_TRUE(outer.Step());
  EXPECT_EQ(outer.Text(0), "a");
  // If Read had reused outer's statement, it would have reset outer, and outer's next Step would
  // not return b.
  EXPECT_EQ(Read(kAfter, "a"), (std::vector<std::string>{"b", "c"}));
  ASSERT_TRUE(outer.Step());
  EXPECT_EQ(outer.Text(0), "b");
}

TEST_F(SqliteStatementCacheTest, TextThatDoesNotPrepareFailsEveryTimeWithSqlitesMessage) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      // Constructing the statement is enough to throw. The second attempt shows that the failed
      // text was not cached as usable.
      SqliteStatement(m_database, m_cache, "SELECT x FROM nowhere");
      FAIL() << "the statement prepared";
    } catch (const StoreError& error) {
      EXPECT_NE(std::string(error.what()).find("nowhere"), std::string::npos) << error.what();
    }
  }
  // After both failures, the cache still prepares and serves good text.
  EXPECT_EQ(Read(kAfter, "b"), (std::vector<std::string>{"c"}));
}

}  // namespace
}  // namespace orvane::server
