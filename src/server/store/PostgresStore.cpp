/*
 * Implements Store on one PostgreSQL connection. Each method sends one parameterized statement, or
 * several inside InTransaction, reads the result through PostgresResult and turns affected-row
 * counts into StoreStatus values. Rows link to each other by numeric ids, but callers name users,
 * groups and pictures, matched through fold_case, while tests match by their exact identifier
 * bytes. The constructor migrates the schema before any other call, under an advisory lock taken
 * by every process that opens the database. PostgresResult reads integers only as eight bytes, so
 * statements cast counts and numbers that PostgreSQL would return in another width to bigint.
 */
#include "server/store/PostgresStore.h"

#include <algorithm>
#include <array>
#include <limits>

#include "server/store/CommitInSavepoints.h"
#include "server/store/LocalCalendar.h"

namespace orvane::server {
namespace {

// Each entry brings the schema from the version before it to its own number, in the one
// transaction that holds the migration lock; entries are never edited once released, only
// appended.
//
// Every text is a bytea: the server keeps what clients send in their code page byte for byte,
// and a text column would let the database's encoding refuse some bytes and its locale
// reorder or fold others. Names are found as SQLite's NOCASE finds them, ASCII letters without
// regard to case and every other byte as it is: fold_case lowers PostgreSQL's escaped form of
// the bytes, which writes a NUL or a byte from 0x80 up as a backslash and digits, and in the
// "C" collation lower() changes A-Z alone.
constexpr std::array<std::string_view, PostgresStore::kSchemaVersion> kMigrations{
    R"sql(
CREATE FUNCTION fold_case(value bytea) RETURNS bytea LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT decode(lower(encode(value, 'escape') COLLATE "C"), 'escape')
$$;
CREATE TABLE groups (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name bytea NOT NULL,
  permissions bytea NOT NULL DEFAULT '',
  description bytea NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX groups_by_name ON groups (fold_case(name));
CREATE TABLE users (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name bytea NOT NULL,
  alias bytea NOT NULL DEFAULT '',
  group_id bigint NOT NULL REFERENCES groups(id),
  password_hash bytea NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE UNIQUE INDEX users_by_name ON users (fold_case(name));
CREATE INDEX users_by_group ON users (group_id);
-- import_order lists the tests in the order they were first imported: importing one again
-- keeps its place.
CREATE TABLE tests (
  id bytea PRIMARY KEY,
  import_order bigint GENERATED ALWAYS AS IDENTITY UNIQUE,
  name bytea NOT NULL,
  document bytea NOT NULL,
  -- A preview is taken before the exam: its scores are not kept and it is never withdrawn.
  preview boolean NOT NULL DEFAULT false,
  imported_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE test_groups (
  test_id bytea NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  group_id bigint NOT NULL REFERENCES groups(id) ON DELETE CASCADE,
  PRIMARY KEY (test_id, group_id)
);
CREATE INDEX test_groups_by_group ON test_groups (group_id);
CREATE TABLE test_users (
  test_id bytea NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  user_id bigint NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (test_id, user_id)
);
CREATE INDEX test_users_by_user ON test_users (user_id);
-- A withdrawal takes a test from one user even when his group may still take it.
CREATE TABLE test_withdrawals (
  test_id bytea NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  user_id bigint NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  withdrawn_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (test_id, user_id)
);
CREATE INDEX test_withdrawals_by_user ON test_withdrawals (user_id);
-- Scores name the user and test as text, so the gradebook keeps them when either is removed.
-- recount is the server's own count of a weighted score, beside what the client sent.
CREATE TABLE scores (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  user_name bytea NOT NULL,
  test_id bytea NOT NULL,
  test_name bytea NOT NULL,
  score bytea NOT NULL,
  kind bytea NOT NULL DEFAULT '',
  recount bytea NOT NULL DEFAULT '',
  submitted_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX scores_by_user ON scores (fold_case(user_name));
CREATE INDEX scores_by_test ON scores (fold_case(test_id));
CREATE TABLE sessions (
  user_id bigint NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  test_id bytea NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  data bytea NOT NULL,
  saved_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (user_id, test_id)
);
CREATE INDEX sessions_by_test ON sessions (test_id);
CREATE TABLE pictures (
  name bytea NOT NULL,
  data bytea NOT NULL,
  imported_at timestamptz NOT NULL DEFAULT now()
);
CREATE UNIQUE INDEX pictures_by_name ON pictures (fold_case(name));
)sql",
    // Every attempt at a test, kept as it goes, and the numbers that tell sign-ins apart.
    R"sql(
CREATE TABLE attempts (
  user_id bigint NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  test_id bytea NOT NULL REFERENCES tests(id) ON DELETE CASCADE,
  sign_in bigint NOT NULL,
  data bytea NOT NULL,
  seconds_used bigint NOT NULL DEFAULT 0,
  state bigint NOT NULL DEFAULT 0,
  started_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (user_id, test_id)
);
CREATE INDEX attempts_by_test ON attempts (test_id);
CREATE SEQUENCE sign_in_generations;
)sql",
};

// A user may take a test through his group or a grant of his own, unless it was withdrawn from
// him; $1 is the user name and the test table is "t".
constexpr std::string_view kMayTake = R"sql(
  NOT EXISTS (SELECT 1 FROM test_withdrawals tw JOIN users u ON u.id = tw.user_id
              WHERE tw.test_id = t.id AND fold_case(u.name) = fold_case($1))
  AND (EXISTS (SELECT 1 FROM test_groups tg JOIN users u ON u.group_id = tg.group_id
               WHERE tg.test_id = t.id AND fold_case(u.name) = fold_case($1))
    OR EXISTS (SELECT 1 FROM test_users tu JOIN users u ON u.id = tu.user_id
               WHERE tu.test_id = t.id AND fold_case(u.name) = fold_case($1))))sql";

// The two name columns come back by position, user first and then group, as ReadUser reads them.
// Callers append a WHERE or ORDER BY clause, which is why the text ends in a space.
constexpr std::string_view kSelectUser =
    "SELECT u.name, u.alias, g.name, u.password_hash FROM users u "
    "JOIN groups g ON g.id = u.group_id ";

// A fresh, empty parameter list for each statement; the chained Bytes, Integer and Boolean calls
// bind $1, $2 and so on in the order they are made.
PostgresParameters Parameters() {
  return PostgresParameters();
}

// An INSERT that hit ON CONFLICT DO NOTHING, or an UPDATE or DELETE whose WHERE matched nothing,
// affects 0 rows and yields `otherwise`. The unique indexes and primary keys keep each match here
// to at most one row.
StoreStatus OkWhenOneRow(const PostgresResult& result, StoreStatus otherwise) {
  return result.AffectedRows() == 1 ? StoreStatus::Ok : otherwise;
}

// Every row of the result, each read by `read(result, row)`.
template <typename Read>
auto ReadRows(const PostgresResult& result, Read read) {
  // The element type is whatever `read` returns for a row, so one helper serves every record kind.
  std::vector<decltype(read(result, 0))> rows;
  rows.reserve(static_cast<std::size_t>(result.Rows()));
  for (int row = 0; row < result.Rows(); ++row) rows.push_back(read(result, row));
  return rows;
}

// A row of identifier, name and preview flag.
TestSummary ReadTestSummary(const PostgresResult& rows, int row) {
  return TestSummary{rows.Bytes(row, 0), rows.Bytes(row, 1), rows.Boolean(row, 2)};
}

// A score's user name, test identifier, test name, score, kind and recount, from `first` on.
ScoreRecord ReadScore(const PostgresResult& rows, int row, int first) {
  // `first` lets SearchScores put its id and time in columns 0 and 1 and read the score from
  // column 2 on.
  return ScoreRecord{rows.Bytes(row, first),     rows.Bytes(row, first + 1),
                     rows.Bytes(row, first + 2), rows.Bytes(row, first + 3),
                     rows.Bytes(row, first + 4), rows.Bytes(row, first + 5)};
}

UserRecord ReadUser(const PostgresResult& rows, int row) {
  return UserRecord{rows.Bytes(row, 0), rows.Bytes(row, 1), rows.Bytes(row, 2), rows.Bytes(row, 3)};
}

GroupRecord ReadGroup(const PostgresResult& rows, int row) {
  return GroupRecord{rows.Bytes(row, 0), rows.Bytes(row, 1), rows.Bytes(row, 2)};
}

// A search's bound as the first moment it lets in or keeps out; none for an empty one.
std::optional<std::int64_t> DayBound(const std::string& day, int daysLater) {
  // An empty day means no bound. It is bound as NULL, so the query's IS NULL test lets every entry
  // through.
  if (day.empty()) return std::nullopt;
  // With daysLater 1 the bound is the start of the following day, so an exclusive upper bound
  // still keeps every entry of the day named.
  const auto start = StartOfLocalDay(day, daysLater);
  // A day StartOfLocalDay cannot read is reported with the text as given, rather than treated as
  // no bound.
  if (!start) throw StoreError("'" + day + "' is not a day written YYYY-MM-DD");
  return static_cast<std::int64_t>(*start);
}

}  // namespace

bool PostgresStore::IsConnectionUri(std::string_view database) {
  // The two prefixes libpq reads as a URI, in its letter case.
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

PostgresStore::PostgresStore(const std::string& connectionString, Clock clock)
    : m_connection(connectionString), m_clock(std::move(clock)) {
  // Migrating in the constructor means no method ever runs against an older schema; a failed
  // migration throws out of the constructor.
  Migrate();
}

template <typename Work>
auto PostgresStore::InTransaction(Work work) {
  m_connection.Begin();
  try {
    // The result is kept in a variable here, so `work` must return a value; lambdas with nothing
    // to return give true.
    auto result = work();
    m_connection.Commit();
    return result;
  } catch (...) {
    // Rollback runs before the exception goes on, so none of the work's statements stay in the
    // database.
    m_connection.Rollback();
    throw;
  }
}

// CommitInSavepoints is given this store, this transaction wrapper and a way to learn whether the
// connection has dropped.
std::vector<std::exception_ptr> PostgresStore::CommitTogether(const std::vector<Change>& changes) {
  // The transaction goes with a dropped connection.
  return CommitInSavepoints(
      *this, changes, [this](auto work) { return InTransaction(work); },
      [this] { return m_connection.Lost(); });
}

int PostgresStore::SchemaVersion() {
  const PostgresResult result =
      m_connection.Run("SELECT coalesce(max(version), 0)::bigint FROM schema_version");
  // The query casts to bigint because the version column is integer and Integer accepts only eight
  // bytes; an empty table counts as version 0.
  return static_cast<int>(result.Integer(0, 0));
}

void PostgresStore::Migrate() {
  InTransaction([&] {
    // Servers that open the database at once wait here for each other, so the first one
    // migrates and the others find the schema done.
    m_connection.Run("SELECT pg_advisory_xact_lock($1)", Parameters().Integer(kMigrationLock));
    // The table must exist before SchemaVersion reads it. On a new database it is created empty,
    // which reads as version 0, so every migration runs.
    m_connection.Execute("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    const int current = SchemaVersion();
    // Throwing here rolls back the transaction, so a newer database is left exactly as it was.
    if (current > kSchemaVersion) {
      throw StoreError("the database was written by a newer server (schema " +
                       std::to_string(current) + ")");
    }
    // Returning ends the transaction and releases the advisory lock, which is held only until
    // commit or rollback; the next waiting server then finds the schema current.
    if (current == kSchemaVersion) return true;
    // Each missing step runs in order: a database at version 1 runs only kMigrations[1] and
    // reaches 2. A failing step rolls back the steps before it as well, because PostgreSQL DDL is
    // transactional.
    for (int version = current + 1; version <= kSchemaVersion; ++version)
      m_connection.Execute(kMigrations[static_cast<std::size_t>(version - 1)]);
    // The table holds a single row, deleted and inserted again, so the stored version is exactly
    // the one just reached.
    m_connection.Execute("DELETE FROM schema_version");
    m_connection.Run("INSERT INTO schema_version (version) VALUES ($1)",
                     Parameters().Integer(std::int64_t{kSchemaVersion}));
    return true;
  });
}

// The unique index on fold_case(name) makes a name that differs only in ASCII case a conflict, so
// adding "Staff" after "staff" gives AlreadyExists.
StoreStatus PostgresStore::AddGroup(const GroupRecord& group) {
  return OkWhenOneRow(
      m_connection.Run(
          "INSERT INTO groups (name, permissions, description) VALUES ($1, $2, $3) "
          "ON CONFLICT DO NOTHING",
          Parameters().Bytes(group.name).Bytes(group.permissions).Bytes(group.authorization)),
      StoreStatus::AlreadyExists);
}

std::optional<GroupRecord> PostgresStore::FindGroup(const std::string& name) {
  const PostgresResult result = m_connection.Run(
      "SELECT name, permissions, description FROM groups WHERE fold_case(name) = fold_case($1)",
      Parameters().Bytes(name));
  if (result.Rows() == 0) return std::nullopt;
  return ReadGroup(result, 0);
}

std::vector<GroupRecord> PostgresStore::Groups() {
  // Groups come in creation order, by their identity id.
  return ReadRows(m_connection.Run("SELECT name, permissions, description FROM groups ORDER BY id"),
                  ReadGroup);
}

// users.group_id has no ON DELETE rule, so PostgreSQL refuses to delete a group that still has
// users. The group's test grants go with it by cascade.
StoreStatus PostgresStore::RemoveGroup(const std::string& name) {
  return OkWhenOneRow(m_connection.Run("DELETE FROM groups WHERE fold_case(name) = fold_case($1)",
                                       Parameters().Bytes(name)),
                      StoreStatus::NotFound);
}

StoreStatus PostgresStore::AddUser(const UserRecord& user) {
  // For a missing group the INSERT alone would add nothing, and OkWhenOneRow would call that
  // AlreadyExists; checking first tells the two cases apart.
  if (!FindGroup(user.group)) return StoreStatus::NotFound;
  // The group's id is looked up by its folded name inside the INSERT, which is why $3 appears only
  // in the WHERE clause.
  return OkWhenOneRow(
      m_connection.Run("INSERT INTO users (name, alias, group_id, password_hash) "
                       "SELECT $1, $2, id, $4 FROM groups WHERE fold_case(name) = fold_case($3) "
                       "ON CONFLICT DO NOTHING",
                       Parameters()
                           .Bytes(user.name)
                           .Bytes(user.alias)
                           .Bytes(user.group)
                           .Bytes(user.passwordHash)),
      StoreStatus::AlreadyExists);
}

std::optional<UserRecord> PostgresStore::FindUser(const std::string& name) {
  const PostgresResult result =
      m_connection.Run(std::string(kSelectUser) + "WHERE fold_case(u.name) = fold_case($1)",
                       Parameters().Bytes(name));
  if (result.Rows() == 0) return std::nullopt;
  return ReadUser(result, 0);
}

StoreStatus PostgresStore::SetPasswordHash(const std::string& name, const std::string& hash) {
  return OkWhenOneRow(
      m_connection.Run("UPDATE users SET password_hash = $2 WHERE fold_case(name) = fold_case($1)",
                       Parameters().Bytes(name).Bytes(hash)),
      StoreStatus::NotFound);
}

StoreStatus PostgresStore::RemoveUser(const std::string& name) {
  return OkWhenOneRow(m_connection.Run("DELETE FROM users WHERE fold_case(name) = fold_case($1)",
                                       Parameters().Bytes(name)),
                      StoreStatus::NotFound);
}

std::vector<UserRecord> PostgresStore::Users() {
  return ReadRows(m_connection.Run(std::string(kSelectUser) + "ORDER BY fold_case(u.name)"),
                  ReadUser);
}

StoreStatus PostgresStore::UpdateUser(const std::string& oldName, const UserRecord& user) {
  // The checks and both updates share one transaction, so a failed step leaves neither the user
  // nor his scores changed.
  return InTransaction([&] {
    const auto current = FindUser(oldName);
    if (!current || !FindGroup(user.group)) return StoreStatus::NotFound;
    // A holder that is the same user, as when "anna" is renamed "Anna", is not a conflict; any
    // other user whose name folds to the new one is.
    if (auto holder = FindUser(user.name); holder && holder->name != current->name)
      return StoreStatus::AlreadyExists;
    // An empty password hash keeps the stored one, so an edit that leaves the password alone need
    // not send it. The group id comes from a subquery on the folded group name checked above.
    m_connection.Run(
        "UPDATE users SET name = $2, alias = $3, "
        "group_id = (SELECT id FROM groups WHERE fold_case(name) = fold_case($4)), "
        "password_hash = CASE WHEN $5 = ''::bytea THEN password_hash ELSE $5 END "
        "WHERE fold_case(name) = fold_case($1)",
        Parameters()
            .Bytes(oldName)
            .Bytes(user.name)
            .Bytes(user.alias)
            .Bytes(user.group)
            .Bytes(user.passwordHash));
    // The gradebook keeps entries by name, so a renamed user takes his along.
    m_connection.Run("UPDATE scores SET user_name = $2 WHERE fold_case(user_name) = fold_case($1)",
                     Parameters().Bytes(oldName).Bytes(user.name));
    return StoreStatus::Ok;
  });
}

void PostgresStore::PutTest(const TestRecord& test) {
  // An upsert on the id. A reimported test keeps its row, so its grants, withdrawals, sessions and
  // attempts survive and only the listed columns change.
  m_connection.Run(
      "INSERT INTO tests (id, name, document, preview) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (id) DO UPDATE SET name = excluded.name, document = excluded.document, "
      "preview = excluded.preview, imported_at = now()",
      Parameters().Bytes(test.id).Bytes(test.name).Bytes(test.document).Boolean(test.preview));
}

std::vector<TestSummary> PostgresStore::Tests() {
  return ReadRows(m_connection.Run("SELECT id, name, preview FROM tests ORDER BY import_order"),
                  ReadTestSummary);
}

// The cascades remove the test's grants, withdrawals, sessions and attempts; its scores stay.
StoreStatus PostgresStore::RemoveTest(const std::string& testId) {
  return OkWhenOneRow(
      m_connection.Run("DELETE FROM tests WHERE id = $1", Parameters().Bytes(testId)),
      StoreStatus::NotFound);
}

StoreStatus PostgresStore::GrantTestToGroup(const std::string& testId, const std::string& group) {
  // The INSERT draws from tests crossed with groups, so 0 rows means either the test or the group
  // is missing, or the grant already exists.
  const PostgresResult granted = m_connection.Run(
      "INSERT INTO test_groups (test_id, group_id) SELECT t.id, g.id FROM tests t, groups g "
      "WHERE t.id = $1 AND fold_case(g.name) = fold_case($2) ON CONFLICT DO NOTHING",
      Parameters().Bytes(testId).Bytes(group));
  if (granted.AffectedRows() == 1) return StoreStatus::Ok;
  // This query tells those cases apart: an existing grant is Ok, so granting twice is not an
  // error.
  const PostgresResult exists = m_connection.Run(
      "SELECT 1 FROM test_groups tg JOIN groups g ON g.id = tg.group_id "
      "WHERE tg.test_id = $1 AND fold_case(g.name) = fold_case($2)",
      Parameters().Bytes(testId).Bytes(group));
  return exists.Rows() > 0 ? StoreStatus::Ok : StoreStatus::NotFound;
}

StoreStatus PostgresStore::RevokeTestFromGroup(const std::string& testId,
                                               const std::string& group) {
  // A missing group makes the subquery NULL, which matches no row, so the result is NotFound, as
  // for a grant that was never made.
  return OkWhenOneRow(
      m_connection.Run("DELETE FROM test_groups WHERE test_id = $1 AND group_id = "
                       "(SELECT id FROM groups WHERE fold_case(name) = fold_case($2))",
                       Parameters().Bytes(testId).Bytes(group)),
      StoreStatus::NotFound);
}

StoreStatus PostgresStore::GrantTestToUser(const std::string& testId, const std::string& userName) {
  return InTransaction([&] {
    // Both are checked first, so a missing user or test gives NotFound rather than a silent no-op.
    if (!FindUser(userName) || !FindTest(testId)) return StoreStatus::NotFound;
    // The withdrawal is removed before FindTestFor runs, so a user whose group already grants the
    // test gets it back through the group without a grant of his own.
    m_connection.Run(
        "DELETE FROM test_withdrawals WHERE test_id = $1 AND "
        "user_id = (SELECT id FROM users WHERE fold_case(name) = fold_case($2))",
        Parameters().Bytes(testId).Bytes(userName));
    // Only a user who still may not take the test gets a personal grant. For example, with no
    // group grant and no withdrawal left, a row is added to test_users.
    if (!FindTestFor(userName, testId)) {
      m_connection.Run(
          "INSERT INTO test_users (test_id, user_id) SELECT $1, id FROM users "
          "WHERE fold_case(name) = fold_case($2) ON CONFLICT DO NOTHING",
          Parameters().Bytes(testId).Bytes(userName));
    }
    return StoreStatus::Ok;
  });
}

std::vector<TestSummary> PostgresStore::TestsFor(const std::string& userName) {
  // kMayTake reads the user from $1 and the test from alias t, so the user name is bound first.
  return ReadRows(m_connection.Run("SELECT t.id, t.name, t.preview FROM tests t WHERE " +
                                       std::string(kMayTake) + " ORDER BY t.import_order",
                                   Parameters().Bytes(userName)),
                  ReadTestSummary);
}

std::optional<TestRecord> PostgresStore::FindTestFor(const std::string& userName,
                                                     const std::string& testId) {
  // The test id is $2 here because kMayTake already uses $1 for the user.
  const PostgresResult result = m_connection.Run(
      "SELECT t.id, t.name, t.document, t.preview FROM tests t WHERE t.id = $2 AND " +
          std::string(kMayTake),
      Parameters().Bytes(userName).Bytes(testId));
  if (result.Rows() == 0) return std::nullopt;
  return TestRecord{result.Bytes(0, 0), result.Bytes(0, 1), result.Bytes(0, 2),
                    result.Boolean(0, 3)};
}

StoreStatus PostgresStore::WithdrawTest(const std::string& userName, const std::string& testId) {
  // 0 rows means the withdrawal already exists or the user or test is missing.
  const PostgresResult withdrawn = m_connection.Run(
      "INSERT INTO test_withdrawals (test_id, user_id) SELECT t.id, u.id FROM tests t, users u "
      "WHERE t.id = $2 AND fold_case(u.name) = fold_case($1) ON CONFLICT DO NOTHING",
      Parameters().Bytes(userName).Bytes(testId));
  if (withdrawn.AffectedRows() == 1) return StoreStatus::Ok;
  // Withdrawing twice is Ok; only a missing user or test gives NotFound. The withdrawal outweighs
  // any group or personal grant, since kMayTake requires that there be none.
  return FindUser(userName) && FindTest(testId) ? StoreStatus::Ok : StoreStatus::NotFound;
}

bool PostgresStore::FindTest(const std::string& testId) {
  // Matches the identifier byte for byte, unlike the names of users and groups.
  return m_connection.Run("SELECT 1 FROM tests WHERE id = $1", Parameters().Bytes(testId)).Rows() >
         0;
}

void PostgresStore::RecordScore(const ScoreRecord& score) {
  // Whole seconds, as the gradebook shows them.
  const std::int64_t submitted = std::chrono::system_clock::to_time_t(m_clock());
  // The score and the end of its session commit together, so the session is never removed without
  // the score being kept, nor left behind after it.
  InTransaction([&] {
    m_connection.Run(
        "INSERT INTO scores (user_name, test_id, test_name, score, kind, recount, submitted_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, to_timestamp($7))",
        Parameters()
            .Bytes(score.userName)
            .Bytes(score.testId)
            .Bytes(score.testName)
            .Bytes(score.score)
            .Bytes(score.kind)
            .Bytes(score.recount)
            .Integer(submitted));
    EndSession(score.userName, score.testId);
    return true;
  });
}

void PostgresStore::EndSession(const std::string& userName, const std::string& testId) {
  // A user name that matches no user makes the subquery NULL, and nothing is deleted. The test is
  // matched by its exact id.
  m_connection.Run(
      "DELETE FROM sessions WHERE test_id = $2 AND user_id = "
      "(SELECT id FROM users WHERE fold_case(name) = fold_case($1))",
      Parameters().Bytes(userName).Bytes(testId));
}

std::vector<ScoreRecord> PostgresStore::ScoresFor(const std::string& userName) {
  // Oldest first, by id, the order in which entries were recorded.
  const PostgresResult result = m_connection.Run(
      "SELECT user_name, test_id, test_name, score, kind, recount FROM scores "
      "WHERE fold_case(user_name) = fold_case($1) ORDER BY id",
      Parameters().Bytes(userName));
  return ReadRows(result,
                  [](const PostgresResult& rows, int row) { return ReadScore(rows, row, 0); });
}

std::vector<GradebookEntry> PostgresStore::SearchScores(const GradebookFilter& filter) {
  // Entries are kept as moments and searched by the server's local calendar, which is this
  // process's and not the database server's: the days' bounds and the entries' local times
  // are worked out here. The latest entries are taken first, so a cap drops the oldest, then
  // turned round.
  const std::int64_t limit = static_cast<std::int64_t>(
      std::min<std::size_t>(filter.limit, std::numeric_limits<std::int64_t>::max()));
  // Each filter is off when its parameter is NULL or empty, so a missing day bound, user or test
  // passes every row. The test filter matches either the identifier or the name. The size_t limit
  // was capped above so it binds as a bigint: SIZE_MAX becomes 2^63-1, in effect no cap, while 0
  // returns no entries.
  const PostgresResult result = m_connection.Run(
      "SELECT id, extract(epoch FROM submitted_at)::bigint, user_name, test_id, test_name, "
      "score, kind, recount FROM scores "
      "WHERE ($1::bigint IS NULL OR submitted_at >= to_timestamp($1)) "
      "AND ($2::bigint IS NULL OR submitted_at < to_timestamp($2)) "
      "AND ($3 = ''::bytea OR fold_case(user_name) = fold_case($3)) "
      "AND ($4 = ''::bytea OR fold_case(test_id) = fold_case($4) "
      "     OR fold_case(test_name) = fold_case($4)) "
      "ORDER BY id DESC LIMIT $5",
      Parameters()
          .Integer(DayBound(filter.fromDate, 0))
          .Integer(DayBound(filter.toDate, 1))
          .Bytes(filter.userName)
          .Bytes(filter.test)
          .Integer(limit));
  // Column 1 is the moment in whole seconds, turned into local text in this process rather than by
  // the database.
  std::vector<GradebookEntry> entries = ReadRows(result, [](const PostgresResult& rows, int row) {
    return GradebookEntry{rows.Integer(row, 0),
                          LocalDateTimeText(static_cast<std::time_t>(rows.Integer(row, 1))),
                          ReadScore(rows, row, 2)};
  });
  // Rows came newest first. Reversing gives the newest entries oldest first: ids 1 to 10 with
  // limit 3 return 8, 9, 10.
  std::reverse(entries.begin(), entries.end());
  return entries;
}

StoreStatus PostgresStore::RemoveScore(std::int64_t id) {
  // The id is the one SearchScores returns in each entry.
  return OkWhenOneRow(
      m_connection.Run("DELETE FROM scores WHERE id = $1", Parameters().Integer(id)),
      StoreStatus::NotFound);
}

std::size_t PostgresStore::CountScores(const std::string& userName) {
  const PostgresResult result =
      m_connection.Run("SELECT count(*) FROM scores WHERE fold_case(user_name) = fold_case($1)",
                       Parameters().Bytes(userName));
  // count(*) is already a bigint, so Integer reads it without a cast.
  return static_cast<std::size_t>(result.Integer(0, 0));
}

std::size_t PostgresStore::CountAllScores() {
  return static_cast<std::size_t>(m_connection.Run("SELECT count(*) FROM scores").Integer(0, 0));
}

StoreStatus PostgresStore::SaveSession(const std::string& userName, const std::string& testId,
                                       const std::string& data) {
  // The upsert affects one row whether it inserts or overwrites, so only a missing user or test
  // gives 0 rows and NotFound.
  return OkWhenOneRow(
      m_connection.Run(
          "INSERT INTO sessions (user_id, test_id, data) SELECT u.id, t.id, $3 "
          "FROM users u, tests t WHERE fold_case(u.name) = fold_case($1) AND t.id = $2 "
          "ON CONFLICT (user_id, test_id) DO UPDATE SET data = excluded.data, saved_at = now()",
          Parameters().Bytes(userName).Bytes(testId).Bytes(data)),
      StoreStatus::NotFound);
}

std::optional<std::string> PostgresStore::FindSession(const std::string& userName,
                                                      const std::string& testId) {
  const PostgresResult result = m_connection.Run(
      "SELECT s.data FROM sessions s JOIN users u ON u.id = s.user_id "
      "WHERE fold_case(u.name) = fold_case($1) AND s.test_id = $2",
      Parameters().Bytes(userName).Bytes(testId));
  if (result.Rows() == 0) return std::nullopt;
  return result.Bytes(0, 0);
}

std::int64_t PostgresStore::NewSignInGeneration() {
  // A sequence hands each number out once, whatever becomes of the transaction that asked.
  return m_connection.Run("SELECT nextval('sign_in_generations')").Integer(0, 0);
}

AttemptWriteStatus PostgresStore::WriteAttempt(const AttemptRecord& attempt,
                                               AttemptWriteMode mode) {
  // One statement decides: the kept attempt is overwritten only when the guard holds, and a
  // writer that waited for another's row lock checks the guard again on the row it left.
  const std::string guard = mode == AttemptWriteMode::Start
                                ? "attempts.sign_in <= excluded.sign_in"
                                : "attempts.sign_in <= excluded.sign_in AND attempts.state = 0";
  // A start takes over any attempt of the same or an older sign-in, even a closed one; any other
  // mode also needs the kept state to be 0. Only a start resets started_at, so other writes keep
  // the time the attempt began.
  const std::string startedAt = mode == AttemptWriteMode::Start ? "started_at = now(), " : "";
  // With no kept row the INSERT adds one whatever the guard says. With a kept row, the DO UPDATE's
  // WHERE may refuse, leaving 0 rows.
  const PostgresResult result = m_connection.Run(
      "INSERT INTO attempts (user_id, test_id, sign_in, data, seconds_used, state) "
      "SELECT u.id, t.id, $3, $4, $5, $6 FROM users u, tests t "
      "WHERE fold_case(u.name) = fold_case($1) AND t.id = $2 "
      "ON CONFLICT (user_id, test_id) DO UPDATE SET sign_in = excluded.sign_in, "
      "data = excluded.data, seconds_used = excluded.seconds_used, state = excluded.state, " +
          startedAt + "updated_at = now() WHERE " + guard,
      Parameters()
          .Bytes(attempt.userName)
          .Bytes(attempt.testId)
          .Integer(attempt.signIn)
          .Bytes(attempt.data)
          .Integer(attempt.secondsUsed)
          .Integer(static_cast<std::int64_t>(attempt.state)));
  if (result.AffectedRows() == 1) return AttemptWriteStatus::Written;
  // When nothing was written and no attempt is kept, the user or test must be missing, since the
  // INSERT would otherwise have added the row.
  const std::optional<AttemptRecord> kept = FindAttempt(attempt.userName, attempt.testId);
  if (!kept) return AttemptWriteStatus::NotFound;
  // A higher kept sign-in means a later writer won. Otherwise the guard failed on state, so the
  // attempt is closed. For example, kept sign-in 5 against a write of 4 gives NewerSignIn; kept 5
  // with state 1 against a non-start write of 5 gives Closed.
  return kept->signIn > attempt.signIn ? AttemptWriteStatus::NewerSignIn
                                       : AttemptWriteStatus::Closed;
}

std::optional<AttemptRecord> PostgresStore::FindAttempt(const std::string& userName,
                                                        const std::string& testId) {
  // The user name comes from the users row in its stored spelling, not as the caller wrote it.
  const PostgresResult result = m_connection.Run(
      "SELECT u.name, a.test_id, a.sign_in, a.data, a.seconds_used, a.state FROM attempts a "
      "JOIN users u ON u.id = a.user_id WHERE fold_case(u.name) = fold_case($1) AND "
      "a.test_id = $2",
      Parameters().Bytes(userName).Bytes(testId));
  if (result.Rows() == 0) return std::nullopt;
  return AttemptRecord{result.Bytes(0, 0),   result.Bytes(0, 1),
                       result.Integer(0, 2), result.Bytes(0, 3),
                       result.Integer(0, 4), static_cast<AttemptState>(result.Integer(0, 5))};
}

void PostgresStore::PutPicture(const std::string& name, const std::string& bytes) {
  // ON CONFLICT on fold_case(name) uses the unique expression index pictures_by_name. The name
  // column is not updated, so importing "LOGO.PNG" over "logo.png" replaces the data but keeps the
  // first spelling.
  m_connection.Run(
      "INSERT INTO pictures (name, data) VALUES ($1, $2) ON CONFLICT (fold_case(name)) "
      "DO UPDATE SET data = excluded.data, imported_at = now()",
      Parameters().Bytes(name).Bytes(bytes));
}

// A picture may be viewed when its folded name appears anywhere in the folded document of some
// test the user may take; LIMIT 1 stops at the first such test.
bool PostgresStore::MayViewPicture(const std::string& userName, const std::string& name) {
  // Folding a document costs its length, so only the tests the user may take are searched.
  return m_connection
             .Run("SELECT 1 FROM tests t WHERE CASE WHEN " + std::string(kMayTake) +
                      " THEN position(fold_case($2) IN fold_case(t.document)) > 0 "
                      "ELSE false END LIMIT 1",
                  Parameters().Bytes(userName).Bytes(name))
             .Rows() > 0;
}

std::optional<std::string> PostgresStore::FindPicture(const std::string& name) {
  const PostgresResult result = m_connection.Run(
      "SELECT data FROM pictures WHERE fold_case(name) = fold_case($1)", Parameters().Bytes(name));
  if (result.Rows() == 0) return std::nullopt;
  return result.Bytes(0, 0);
}

std::vector<PictureSummary> PostgresStore::Pictures() {
  // octet_length returns an integer, which is cast to bigint so that Integer's eight-byte check
  // passes.
  return ReadRows(
      m_connection.Run("SELECT name, octet_length(data)::bigint FROM pictures "
                       "ORDER BY fold_case(name)"),
      [](const PostgresResult& rows, int row) {
        return PictureSummary{rows.Bytes(row, 0), static_cast<std::size_t>(rows.Integer(row, 1))};
      });
}

StoreStatus PostgresStore::RemovePicture(const std::string& name) {
  return OkWhenOneRow(m_connection.Run("DELETE FROM pictures WHERE fold_case(name) = fold_case($1)",
                                       Parameters().Bytes(name)),
                      StoreStatus::NotFound);
}

}  // namespace orvane::server
