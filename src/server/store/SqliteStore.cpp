#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>

#include "server/store/CommitInSavepoints.h"
#include "server/store/SqliteStatement.h"

namespace orvane::server {
namespace {

// Each entry brings the schema from the version before it to its own number; entries are
// never edited once released, only appended.
constexpr std::array<std::string_view, SqliteStore::kSchemaVersion> kMigrations{
    R"sql(
CREATE TABLE groups (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  permissions TEXT NOT NULL DEFAULT '',
  authorization TEXT NOT NULL DEFAULT ''
);
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  alias TEXT NOT NULL DEFAULT '',
  group_id INTEGER NOT NULL REFERENCES groups(id),
  password_hash TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE tests (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  document BLOB NOT NULL,
  imported_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE test_groups (
  test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  group_id INTEGER NOT NULL REFERENCES groups(id) ON DELETE CASCADE,
  PRIMARY KEY (test_id, group_id)
);
CREATE TABLE test_users (
  test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (test_id, user_id)
);
-- Scores name the user and test as text, so the gradebook keeps them when either is removed.
CREATE TABLE scores (
  id INTEGER PRIMARY KEY,
  user_name TEXT NOT NULL COLLATE NOCASE,
  test_id TEXT NOT NULL,
  test_name TEXT NOT NULL,
  score TEXT NOT NULL,
  details TEXT NOT NULL DEFAULT '',
  submitted_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX scores_by_user ON scores (user_name);
CREATE INDEX scores_by_test ON scores (test_id);
CREATE TABLE sessions (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  data TEXT NOT NULL,
  saved_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (user_id, test_id)
);
CREATE TABLE pictures (
  name TEXT PRIMARY KEY COLLATE NOCASE,
  data BLOB NOT NULL,
  imported_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
)sql",
    // A withdrawal takes a test from one user even when his group may still take it.
    R"sql(
CREATE TABLE test_withdrawals (
  test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  withdrawn_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (test_id, user_id)
);
)sql",
    // A preview is taken before the exam: its scores are not kept and it is never withdrawn.
    R"sql(
ALTER TABLE tests ADD COLUMN preview INTEGER NOT NULL DEFAULT 0;
)sql",
    // The server's own count of a weighted score, beside what the client sent.
    R"sql(
ALTER TABLE scores ADD COLUMN recount TEXT NOT NULL DEFAULT '';
)sql",
    // Every attempt at a test, kept as it goes, and the numbers that tell sign-ins apart.
    R"sql(
CREATE TABLE attempts (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  test_id TEXT NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  sign_in INTEGER NOT NULL,
  data TEXT NOT NULL,
  seconds_used INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0,
  started_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (user_id, test_id)
);
CREATE INDEX attempts_by_test ON attempts (test_id);
CREATE TABLE sign_in_generations (id INTEGER PRIMARY KEY AUTOINCREMENT);
)sql",
};

// A user may take a test through his group or a grant of his own, unless it was withdrawn from
// him; ?1 is the user name and the test table is "t".
constexpr std::string_view kMayTake = R"sql(
  NOT EXISTS (SELECT 1 FROM test_withdrawals tw JOIN users u ON u.id = tw.user_id
              WHERE tw.test_id = t.id AND u.name = ?1)
  AND (EXISTS (SELECT 1 FROM test_groups tg JOIN users u ON u.group_id = tg.group_id
           WHERE tg.test_id = t.id AND u.name = ?1)
   OR EXISTS (SELECT 1 FROM test_users tu JOIN users u ON u.id = tu.user_id
              WHERE tu.test_id = t.id AND u.name = ?1)))sql";

// Rows of identifier, name and preview flag.
std::vector<TestSummary> ReadTestSummaries(SqliteStatement& rows) {
  std::vector<TestSummary> tests;
  // Any nonzero preview value reads as true; rows keep the order the statement gave them.
  while (rows.Step())
    tests.push_back(TestSummary{rows.Text(0), rows.Text(1), rows.Integer(2) != 0});
  return tests;
}

// A score's user name, test identifier, test name, score, kind and recount, from `first` on.
ScoreRecord ReadScore(const SqliteStatement& row, int first) {
  // ScoresFor reads from column 0 and SearchScores from column 2, after the id and local time; the
  // details column fills the record's kind.
  return ScoreRecord{row.Text(first),     row.Text(first + 1), row.Text(first + 2),
                     row.Text(first + 3), row.Text(first + 4), row.Text(first + 5)};
}

UserRecord ReadUser(const SqliteStatement& row) {
  return UserRecord{row.Text(0), row.Text(1), row.Text(2), row.Text(3)};
}

// SQLite's own form of a moment in UTC, as CURRENT_TIMESTAMP writes it.
std::string UtcTimestamp(std::chrono::system_clock::time_point moment) {
  // Fractions of a second are dropped; the result has the form YYYY-MM-DD HH:MM:SS, 19 characters,
  // which fits the 32-byte buffer.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// Ends in a space so callers append a WHERE or ORDER BY clause directly; each appended form is a
// fixed text and so one cache entry.
constexpr std::string_view kSelectUser =
    "SELECT u.name, u.alias, g.name, u.password_hash FROM users u "
    "JOIN groups g ON g.id = u.group_id ";

}  // namespace

SqliteStore::SqliteStore(const std::string& path, Clock clock) : m_clock(std::move(clock)) {
  const int code = sqlite3_open_v2(path.c_str(), &m_database,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    // A failed open may still leave a handle holding the message; without one only the code's
    // generic text is available. The handle is closed in either case.
    std::string message = m_database ? sqlite3_errmsg(m_database) : sqlite3_errstr(code);
    sqlite3_close(m_database);
    throw StoreError("cannot open " + path + ": " + message);
  }
  try {
    // Waits up to 5000 ms for another connection's lock before a statement gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_database, 5000);
    Execute("PRAGMA journal_mode = WAL");
    // A score or a session save is confirmed to the client once committed, so each commit
    // reaches the disk before that: NORMAL could lose the last ones to a power cut.
    Execute("PRAGMA synchronous = FULL");
    // Foreign keys are off per connection unless set, and the schema's ON DELETE CASCADE clauses
    // rely on them.
    Execute("PRAGMA foreign_keys = ON");
    Migrate();
  } catch (...) {
    // SchemaVersion may already have cached a statement, and a handle with unfinalized statements
    // does not close, so the cache is cleared first.
    m_statements.Clear();
    sqlite3_close(m_database);
    throw;
  }
}

SqliteStore::~SqliteStore() {
  m_statements.Clear();
  sqlite3_close(m_database);
}

void SqliteStore::BackUpTo(const std::string& path) {
  // Never over an existing file: a mistyped name must not replace another database.
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) throw StoreError(path + " exists already");
  sqlite3* copy = nullptr;
  if (sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string message = copy ? sqlite3_errmsg(copy) : "out of memory";
    sqlite3_close(copy);
    throw StoreError("cannot create " + path + ": " + message);
  }
  // Copies this connection's main database into the new file's; a null result leaves its error on
  // the destination handle.
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_database, "main");
  int code = backup ? SQLITE_OK : sqlite3_errcode(copy);
  if (backup) {
    // Pages go over in small steps, so a serving process is held up for a moment at a time
    // only; a busy or locked source is simply waited for.
    do {
      // 64 pages per step; the loop ends on SQLITE_DONE or any other error code.
      code = sqlite3_backup_step(backup, 64);
      if (code == SQLITE_BUSY || code == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
  }
  const std::string message = sqlite3_errstr(code == SQLITE_DONE ? SQLITE_OK : code);
  sqlite3_close(copy);
  if (code != SQLITE_DONE) {
    // A partial copy is removed so that a retry with the same path is not refused by the existence
    // check above.
    std::filesystem::remove(path, ignored);
    throw StoreError("cannot back up to " + path + ": " + message);
  }
}

void SqliteStore::Execute(std::string_view sql) {
  char* error = nullptr;
  // sqlite3_exec needs a terminated string, which a string_view need not be; it runs every
  // statement in the text, as the migration steps require.
  if (sqlite3_exec(m_database, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreError(message);
  }
}

int SqliteStore::Changes() const {
  // Rows changed by the last INSERT, UPDATE or DELETE on this connection: an ON CONFLICT DO
  // NOTHING that skipped, or an INSERT with SELECT that selected nothing, counts 0, while an
  // upsert that updated counts 1.
  return sqlite3_changes(m_database);
}

// Runs work and returns its result; the result is held in a variable, so work must return a value,
// not void.
template <typename Work>
auto SqliteStore::InTransaction(Work work) {
  // Among changes committed together each is a transaction within the one that commits them.
  const bool nested = sqlite3_get_autocommit(m_database) == 0;
  // BEGIN IMMEDIATE takes the write lock at once, so no other writer slips in between the work's
  // reads and writes. Every nesting level reuses the name part, and ROLLBACK TO part reaches the
  // innermost one.
  Execute(nested ? "SAVEPOINT part" : "BEGIN IMMEDIATE");
  try {
    auto result = work();
    Execute(nested ? "RELEASE part" : "COMMIT");
    return result;
  } catch (...) {
    // ROLLBACK TO leaves the savepoint open, hence the RELEASE after it; the result is ignored so
    // the work's own exception is the one rethrown.
    sqlite3_exec(m_database, nested ? "ROLLBACK TO part; RELEASE part" : "ROLLBACK", nullptr,
                 nullptr, nullptr);
    throw;
  }
}

// CommitInSavepoints gets this store, a way to run each change through InTransaction, and a check
// for whether the connection is back in autocommit mode.
std::vector<std::exception_ptr> SqliteStore::CommitTogether(const std::vector<Change>& changes) {
  // A full disk or an I/O error rolls back the whole transaction, which leaves SQLite in
  // autocommit mode.
  return CommitInSavepoints(
      *this, changes, [this](auto work) { return InTransaction(work); },
      [this] { return sqlite3_get_autocommit(m_database) != 0; });
}

int SqliteStore::SchemaVersion() {
  SqliteStatement statement(m_database, m_statements, "PRAGMA user_version");
  // A new file has user_version 0, so every migration runs on it.
  return statement.Step() ? static_cast<int>(statement.Integer(0)) : 0;
}

void SqliteStore::Migrate() {
  const int current = SchemaVersion();
  // An older server refuses a newer schema rather than run against tables it does not know.
  if (current > kSchemaVersion) {
    throw StoreError("the database was written by a newer server (schema " +
                     std::to_string(current) + ")");
  }
  // For a database at version 2 the loop runs kMigrations[2] and sets version 3, then goes on up
  // to kSchemaVersion, one transaction per step.
  for (int version = current + 1; version <= kSchemaVersion; ++version) {
    // Each step and its version number commit together, so an interrupted migration is
    // simply run again on the next start.
    Execute("BEGIN IMMEDIATE");
    try {
      Execute(kMigrations[static_cast<std::size_t>(version - 1)]);
      Execute("PRAGMA user_version = " + std::to_string(version));
      Execute("COMMIT");
    } catch (...) {
      sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

// The name column is unique under NOCASE, so adding Staff when staff exists changes no row and
// reports AlreadyExists.
StoreStatus SqliteStore::AddGroup(const GroupRecord& group) {
  SqliteStatement statement(m_database, m_statements,
                            "INSERT INTO groups (name, permissions, authorization) VALUES (?1, ?2, "
                            "?3) ON CONFLICT (name) DO NOTHING");
  statement.Bind(1, group.name).Bind(2, group.permissions).Bind(3, group.authorization).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::AlreadyExists;
}

// The comparison takes the column's NOCASE collation, so the lookup ignores case.
std::optional<GroupRecord> SqliteStore::FindGroup(const std::string& name) {
  SqliteStatement statement(m_database, m_statements,
                            "SELECT name, permissions, authorization FROM groups WHERE name = ?1");
  statement.Bind(1, name);
  if (!statement.Step()) return std::nullopt;
  return GroupRecord{statement.Text(0), statement.Text(1), statement.Text(2)};
}

std::vector<GroupRecord> SqliteStore::Groups() {
  SqliteStatement statement(m_database, m_statements,
                            "SELECT name, permissions, authorization FROM groups ORDER BY id");
  std::vector<GroupRecord> groups;
  while (statement.Step()) {
    groups.push_back(GroupRecord{statement.Text(0), statement.Text(1), statement.Text(2)});
  }
  return groups;
}

// test_groups rows go with the group, but users reference it without a cascade, so with foreign
// keys on, removing a group that still has users throws a StoreError.
StoreStatus SqliteStore::RemoveGroup(const std::string& name) {
  SqliteStatement statement(m_database, m_statements, "DELETE FROM groups WHERE name = ?1");
  statement.Bind(1, name).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

StoreStatus SqliteStore::AddUser(const UserRecord& user) {
  // Checked first so a missing group reports NotFound; otherwise the INSERT with SELECT would
  // insert nothing and read as a duplicate name.
  if (!FindGroup(user.group)) return StoreStatus::NotFound;
  SqliteStatement statement(m_database, m_statements,
                            "INSERT INTO users (name, alias, group_id, password_hash) "
                            "SELECT ?1, ?2, id, ?4 FROM groups WHERE name = ?3 "
                            "ON CONFLICT (name) DO NOTHING");
  statement.Bind(1, user.name).Bind(2, user.alias).Bind(3, user.group).Bind(4, user.passwordHash);
  statement.Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::AlreadyExists;
}

std::optional<UserRecord> SqliteStore::FindUser(const std::string& name) {
  SqliteStatement statement(m_database, m_statements,
                            std::string(kSelectUser) + "WHERE u.name = ?1");
  statement.Bind(1, name);
  if (!statement.Step()) return std::nullopt;
  return ReadUser(statement);
}

// Stores the hash as given; an unknown name changes no row and reports NotFound.
StoreStatus SqliteStore::SetPasswordHash(const std::string& name, const std::string& hash) {
  SqliteStatement statement(m_database, m_statements,
                            "UPDATE users SET password_hash = ?2 WHERE name = ?1");
  statement.Bind(1, name).Bind(2, hash).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

// Cascades remove the user's personal grants, withdrawals, sessions and attempts; scores keep his
// name as text and stay.
StoreStatus SqliteStore::RemoveUser(const std::string& name) {
  SqliteStatement statement(m_database, m_statements, "DELETE FROM users WHERE name = ?1");
  statement.Bind(1, name).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

std::vector<UserRecord> SqliteStore::Users() {
  SqliteStatement statement(m_database, m_statements, std::string(kSelectUser) + "ORDER BY u.name");
  std::vector<UserRecord> users;
  while (statement.Step()) users.push_back(ReadUser(statement));
  return users;
}

StoreStatus SqliteStore::UpdateUser(const std::string& oldName, const UserRecord& user) {
  // Checks and both updates share one transaction, so a failure leaves neither the user row nor
  // the gradebook changed.
  return InTransaction([&] {
    const auto current = FindUser(oldName);
    if (!current || !FindGroup(user.group)) return StoreStatus::NotFound;
    // FindUser ignores case, so renaming to the same name in another case finds the user himself
    // and is allowed; any other holder blocks the rename.
    if (auto holder = FindUser(user.name); holder && holder->name != current->name)
      return StoreStatus::AlreadyExists;
    // An empty password hash keeps the stored one, so an edit without a new password leaves it
    // alone.
    SqliteStatement update(m_database, m_statements,
                           "UPDATE users SET name = ?2, alias = ?3, "
                           "group_id = (SELECT id FROM groups WHERE name = ?4), "
                           "password_hash = CASE WHEN ?5 = '' THEN password_hash ELSE ?5 END "
                           "WHERE name = ?1");
    update.Bind(1, oldName)
        .Bind(2, user.name)
        .Bind(3, user.alias)
        .Bind(4, user.group)
        .Bind(5, user.passwordHash)
        .Run();
    // The gradebook keeps entries by name, so a renamed user takes his along.
    SqliteStatement scores(m_database, m_statements,
                           "UPDATE scores SET user_name = ?2 WHERE user_name = ?1");
    // user_name compares under NOCASE, so entries stored in any case of the old name follow.
    scores.Bind(1, oldName).Bind(2, user.name).Run();
    return StoreStatus::Ok;
  });
}

void SqliteStore::PutTest(const TestRecord& test) {
  // The upsert updates the existing row instead of deleting it, so no cascade fires and the
  // grants, withdrawals, sessions and attempts of a re-imported test remain.
  SqliteStatement statement(
      m_database, m_statements,
      "INSERT INTO tests (id, name, document, preview) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
      "document = excluded.document, preview = excluded.preview, "
      "imported_at = CURRENT_TIMESTAMP");
  // The document goes in as a blob so its bytes come back unchanged; the preview flag is stored as
  // 0 or 1.
  statement.Bind(1, test.id)
      .Bind(2, test.name)
      .BindBlob(3, test.document)
      .Bind(4, std::int64_t{test.preview})
      .Run();
}

std::vector<TestSummary> SqliteStore::Tests() {
  // rowid order is import order; a re-import keeps its first place, since the row is updated in
  // place.
  SqliteStatement statement(m_database, m_statements,
                            "SELECT id, name, preview FROM tests ORDER BY rowid");
  return ReadTestSummaries(statement);
}

StoreStatus SqliteStore::RemoveTest(const std::string& testId) {
  // Grants, withdrawals, sessions and attempts of the test cascade away; scores keep its id and
  // name as text.
  SqliteStatement statement(m_database, m_statements, "DELETE FROM tests WHERE id = ?1");
  statement.Bind(1, testId).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

StoreStatus SqliteStore::RevokeTestFromGroup(const std::string& testId, const std::string& group) {
  // An unknown group makes the subquery NULL, which matches no row, so it reports NotFound like a
  // missing grant. Personal grants and withdrawals are untouched.
  SqliteStatement statement(m_database, m_statements,
                            "DELETE FROM test_groups WHERE test_id = ?1 AND "
                            "group_id = (SELECT id FROM groups WHERE name = ?2)");
  statement.Bind(1, testId).Bind(2, group).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

StoreStatus SqliteStore::GrantTestToUser(const std::string& testId, const std::string& userName) {
  // In one transaction: lift any withdrawal, then add a personal grant only if the user still
  // cannot take the test, so a user whose group already has it gets no extra row.
  return InTransaction([&] {
    if (!FindUser(userName) || !FindTest(testId)) return StoreStatus::NotFound;
    SqliteStatement lift(m_database, m_statements,
                         "DELETE FROM test_withdrawals WHERE test_id = ?1 AND "
                         "user_id = (SELECT id FROM users WHERE name = ?2)");
    lift.Bind(1, testId).Bind(2, userName).Run();
    if (!FindTestFor(userName, testId)) {
      SqliteStatement grant(m_database, m_statements,
                            "INSERT INTO test_users (test_id, user_id) SELECT ?1, id FROM users "
                            "WHERE name = ?2 ON CONFLICT DO NOTHING");
      grant.Bind(1, testId).Bind(2, userName).Run();
    }
    return StoreStatus::Ok;
  });
}

StoreStatus SqliteStore::GrantTestToGroup(const std::string& testId, const std::string& group) {
  SqliteStatement statement(m_database, m_statements,
                            "INSERT INTO test_groups (test_id, group_id) "
                            "SELECT t.id, g.id FROM tests t, groups g WHERE t.id = ?1 AND "
                            "g.name = ?2 ON CONFLICT DO NOTHING");
  statement.Bind(1, testId).Bind(2, group).Run();
  // Zero changes means either a missing test or group, or a grant already there; the second query
  // tells these apart, so granting twice reports Ok.
  if (Changes() == 1) return StoreStatus::Ok;
  SqliteStatement exists(m_database, m_statements,
                         "SELECT 1 FROM test_groups tg JOIN groups g ON g.id = tg.group_id "
                         "WHERE tg.test_id = ?1 AND g.name = ?2");
  exists.Bind(1, testId).Bind(2, group);
  return exists.Step() ? StoreStatus::Ok : StoreStatus::NotFound;
}

std::vector<TestSummary> SqliteStore::TestsFor(const std::string& userName) {
  // kMayTake uses ?1 three times, all filled by the one Bind; an unknown user gets an empty list.
  SqliteStatement statement(m_database, m_statements,
                            "SELECT t.id, t.name, t.preview FROM tests t WHERE " +
                                std::string(kMayTake) + " ORDER BY t.rowid");
  statement.Bind(1, userName);
  return ReadTestSummaries(statement);
}

std::optional<TestRecord> SqliteStore::FindTestFor(const std::string& userName,
                                                   const std::string& testId) {
  // Returns nothing both for an unknown test and for one the user may not take.
  SqliteStatement statement(
      m_database, m_statements,
      "SELECT t.id, t.name, t.document, t.preview FROM tests t WHERE t.id = ?2 AND " +
          std::string(kMayTake));
  statement.Bind(1, userName).Bind(2, testId);
  if (!statement.Step()) return std::nullopt;
  return TestRecord{statement.Text(0), statement.Text(1), statement.Text(2),
                    statement.Integer(3) != 0};
}

StoreStatus SqliteStore::WithdrawTest(const std::string& userName, const std::string& testId) {
  // A withdrawal only adds a row; grants stay, and kMayTake lets the withdrawal win over them.
  SqliteStatement statement(m_database, m_statements,
                            "INSERT INTO test_withdrawals (test_id, user_id) "
                            "SELECT t.id, u.id FROM tests t, users u WHERE t.id = ?2 AND "
                            "u.name = ?1 ON CONFLICT DO NOTHING");
  statement.Bind(1, userName).Bind(2, testId).Run();
  if (Changes() == 1) return StoreStatus::Ok;
  // A repeated withdrawal changes no row but finds both user and test, so it still reports Ok.
  return FindUser(userName) && FindTest(testId) ? StoreStatus::Ok : StoreStatus::NotFound;
}

bool SqliteStore::FindTest(const std::string& testId) {
  SqliteStatement statement(m_database, m_statements, "SELECT 1 FROM tests WHERE id = ?1");
  statement.Bind(1, testId);
  return statement.Step();
}

void SqliteStore::RecordScore(const ScoreRecord& score) {
  // The score and the end of the saved session commit together, so a recorded score never leaves
  // its session behind; true is returned only because InTransaction needs a value.
  InTransaction([&] {
    SqliteStatement insert(
        m_database, m_statements,
        "INSERT INTO scores (user_name, test_id, test_name, score, details, recount, "
        "submitted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // submitted_at comes from the injected clock, written in CURRENT_TIMESTAMP's UTC form so the
    // date and datetime calls in SearchScores read it like the defaults.
    insert.Bind(1, score.userName)
        .Bind(2, score.testId)
        .Bind(3, score.testName)
        .Bind(4, score.score)
        .Bind(5, score.kind)
        .Bind(6, score.recount)
        .Bind(7, UtcTimestamp(m_clock()))
        .Run();
    EndSession(score.userName, score.testId);
    return true;
  });
}

void SqliteStore::EndSession(const std::string& userName, const std::string& testId) {
  // Deleting nothing is not an error; an unknown user makes the subquery NULL and removes no row.
  SqliteStatement end(m_database, m_statements,
                      "DELETE FROM sessions WHERE test_id = ?2 AND user_id = "
                      "(SELECT id FROM users WHERE name = ?1)");
  end.Bind(1, userName).Bind(2, testId).Run();
}

std::vector<ScoreRecord> SqliteStore::ScoresFor(const std::string& userName) {
  SqliteStatement statement(m_database, m_statements,
                            "SELECT user_name, test_id, test_name, score, details, recount "
                            "FROM scores WHERE user_name = ?1 ORDER BY id");
  statement.Bind(1, userName);
  std::vector<ScoreRecord> scores;
  while (statement.Step()) scores.push_back(ReadScore(statement, 0));
  return scores;
}

std::vector<GradebookEntry> SqliteStore::SearchScores(const GradebookFilter& filter) {
  // Entries are kept in UTC and searched by the server's local calendar. The latest entries
  // are taken first, so a cap drops the oldest, then turned round.
  SqliteStatement statement(
      m_database, m_statements,
      "SELECT id, datetime(submitted_at, 'localtime'), user_name, test_id, test_name, score, "
      "details, recount FROM scores WHERE (?1 = '' OR date(submitted_at, 'localtime') >= ?1) "
      "AND (?2 = '' OR date(submitted_at, 'localtime') <= ?2) "
      "AND (?3 = '' OR user_name = ?3) "
      "AND (?4 = '' OR test_id = ?4 COLLATE NOCASE OR test_name = ?4 COLLATE NOCASE) "
      "ORDER BY id DESC LIMIT ?5");
  // Each empty filter field switches its condition off; dates compare as YYYY-MM-DD text, which
  // sorts by day, and the test filter matches either id or name ignoring case.
  statement.Bind(1, filter.fromDate)
      .Bind(2, filter.toDate)
      .Bind(3, filter.userName)
      .Bind(4, filter.test)
      .Bind(5, static_cast<std::int64_t>(filter.limit));
  std::vector<GradebookEntry> entries;
  while (statement.Step()) {
    entries.push_back(
        GradebookEntry{statement.Integer(0), statement.Text(1), ReadScore(statement, 2)});
  }
  // With a limit of 50 and 80 matches, the 50 highest ids arrive newest first and are reversed to
  // run oldest to newest.
  std::reverse(entries.begin(), entries.end());
  return entries;
}

std::size_t SqliteStore::CountAllScores() {
  SqliteStatement statement(m_database, m_statements, "SELECT count(*) FROM scores");
  return statement.Step() ? static_cast<std::size_t>(statement.Integer(0)) : 0;
}

StoreStatus SqliteStore::RemoveScore(std::int64_t id) {
  SqliteStatement statement(m_database, m_statements, "DELETE FROM scores WHERE id = ?1");
  statement.Bind(1, id).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

std::size_t SqliteStore::CountScores(const std::string& userName) {
  SqliteStatement statement(m_database, m_statements,
                            "SELECT count(*) FROM scores WHERE user_name = ?1");
  statement.Bind(1, userName);
  return statement.Step() ? static_cast<std::size_t>(statement.Integer(0)) : 0;
}

StoreStatus SqliteStore::SaveSession(const std::string& userName, const std::string& testId,
                                     const std::string& data) {
  // The INSERT with SELECT inserts nothing for an unknown user or test, giving NotFound; an
  // existing session is overwritten and counts as one change, so saving again reports Ok.
  SqliteStatement statement(m_database, m_statements,
                            "INSERT INTO sessions (user_id, test_id, data) "
                            "SELECT u.id, t.id, ?3 FROM users u, tests t WHERE u.name = ?1 AND "
                            "t.id = ?2 ON CONFLICT (user_id, test_id) DO UPDATE SET "
                            "data = excluded.data, saved_at = CURRENT_TIMESTAMP");
  statement.Bind(1, userName).Bind(2, testId).Bind(3, data).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

std::optional<std::string> SqliteStore::FindSession(const std::string& userName,
                                                    const std::string& testId) {
  // The user is matched by name, ignoring case; nothing comes back when no session was saved or
  // EndSession removed it.
  SqliteStatement statement(m_database, m_statements,
                            "SELECT s.data FROM sessions s JOIN users u ON u.id = s.user_id "
                            "WHERE u.name = ?1 AND s.test_id = ?2");
  statement.Bind(1, userName).Bind(2, testId);
  if (!statement.Step()) return std::nullopt;
  return statement.Text(0);
}

std::int64_t SqliteStore::NewSignInGeneration() {
  // AUTOINCREMENT never hands a number out twice, even once the rows below it are gone.
  return InTransaction([&] {
    // Each call inserts a row and deletes all below it, so the table keeps one row while the
    // counter still rises: with row 7 kept, the next call gets 8 and removes 7, the one after gets
    // 9.
    SqliteStatement insert(m_database, m_statements,
                           "INSERT INTO sign_in_generations DEFAULT VALUES");
    insert.Run();
    const std::int64_t generation = sqlite3_last_insert_rowid(m_database);
    SqliteStatement prune(m_database, m_statements,
                          "DELETE FROM sign_in_generations WHERE id < ?1");
    prune.Bind(1, generation).Run();
    return generation;
  });
}

// Start overwrites an attempt from the same or an earlier sign-in whatever its state; other modes
// also need the kept attempt's state to be 0.
AttemptWriteStatus SqliteStore::WriteAttempt(const AttemptRecord& attempt, AttemptWriteMode mode) {
  // One statement decides: the kept attempt is overwritten only when the guard holds.
  const std::string guard = mode == AttemptWriteMode::Start
                                ? "attempts.sign_in <= excluded.sign_in"
                                : "attempts.sign_in <= excluded.sign_in AND attempts.state = 0";
  // Only Start resets started_at; the two modes build different texts, so the cache holds one
  // statement for each.
  const std::string startedAt =
      mode == AttemptWriteMode::Start ? "started_at = CURRENT_TIMESTAMP, " : "";
  return InTransaction([&] {
    SqliteStatement write(
        m_database, m_statements,
        "INSERT INTO attempts (user_id, test_id, sign_in, data, seconds_used, state) "
        "SELECT u.id, t.id, ?3, ?4, ?5, ?6 FROM users u, tests t WHERE u.name = ?1 AND "
        "t.id = ?2 ON CONFLICT (user_id, test_id) DO UPDATE SET sign_in = excluded.sign_in, "
        "data = excluded.data, seconds_used = excluded.seconds_used, state = excluded.state, " +
            startedAt + "updated_at = CURRENT_TIMESTAMP WHERE " + guard);
    write.Bind(1, attempt.userName)
        .Bind(2, attempt.testId)
        .Bind(3, attempt.signIn)
        .Bind(4, attempt.data)
        .Bind(5, attempt.secondsUsed)
        .Bind(6, static_cast<std::int64_t>(attempt.state))
        .Run();
    // A guard that fails leaves the row untouched and Changes() at 0, as does an unknown user or
    // test.
    if (Changes() == 1) return AttemptWriteStatus::Written;
    const std::optional<AttemptRecord> kept = FindAttempt(attempt.userName, attempt.testId);
    if (!kept) return AttemptWriteStatus::NotFound;
    // A kept sign-in 8 against a write from 7 gives NewerSignIn; a kept sign-in 7 with a nonzero
    // state against a save from 7 gives Closed.
    return kept->signIn > attempt.signIn ? AttemptWriteStatus::NewerSignIn
                                         : AttemptWriteStatus::Closed;
  });
}

std::optional<AttemptRecord> SqliteStore::FindAttempt(const std::string& userName,
                                                      const std::string& testId) {
  SqliteStatement statement(m_database, m_statements,
                            "SELECT u.name, a.test_id, a.sign_in, a.data, a.seconds_used, a.state "
                            "FROM attempts a JOIN users u ON u.id = a.user_id "
                            "WHERE u.name = ?1 AND a.test_id = ?2");
  statement.Bind(1, userName).Bind(2, testId);
  if (!statement.Step()) return std::nullopt;
  // The name comes back as stored, which may differ in case from the one asked for.
  return AttemptRecord{statement.Text(0),    statement.Text(1),
                       statement.Integer(2), statement.Text(3),
                       statement.Integer(4), static_cast<AttemptState>(statement.Integer(5))};
}

void SqliteStore::PutPicture(const std::string& name, const std::string& bytes) {
  // Replaces a picture of the same name in any case, kept as a blob so the bytes are returned
  // exactly.
  SqliteStatement statement(m_database, m_statements,
                            "INSERT INTO pictures (name, data) VALUES (?1, ?2) "
                            "ON CONFLICT (name) DO UPDATE SET data = excluded.data, "
                            "imported_at = CURRENT_TIMESTAMP");
  statement.Bind(1, name).BindBlob(2, bytes).Run();
}

bool SqliteStore::MayViewPicture(const std::string& userName, const std::string& name) {
  // A user may view a picture when its name occurs, ignoring case, anywhere in the document text
  // of a test he may take; the pictures table is not consulted, and LIMIT 1 stops at the first
  // such test.
  SqliteStatement statement(m_database, m_statements,
                            "SELECT 1 FROM tests t WHERE instr(lower(CAST(t.document AS TEXT)), "
                            "lower(?2)) > 0 AND " +
                                std::string(kMayTake) + " LIMIT 1");
  statement.Bind(1, userName).Bind(2, name);
  return statement.Step();
}

std::optional<std::string> SqliteStore::FindPicture(const std::string& name) {
  SqliteStatement statement(m_database, m_statements, "SELECT data FROM pictures WHERE name = ?1");
  statement.Bind(1, name);
  if (!statement.Step()) return std::nullopt;
  return statement.Text(0);
}

std::vector<PictureSummary> SqliteStore::Pictures() {
  SqliteStatement statement(m_database, m_statements,
                            "SELECT name, length(data) FROM pictures ORDER BY name");
  std::vector<PictureSummary> pictures;
  while (statement.Step()) {
    pictures.push_back(
        PictureSummary{statement.Text(0), static_cast<std::size_t>(statement.Integer(1))});
  }
  return pictures;
}

StoreStatus SqliteStore::RemovePicture(const std::string& name) {
  SqliteStatement statement(m_database, m_statements, "DELETE FROM pictures WHERE name = ?1");
  statement.Bind(1, name).Run();
  return Changes() == 1 ? StoreStatus::Ok : StoreStatus::NotFound;
}

}  // namespace orvane::server
