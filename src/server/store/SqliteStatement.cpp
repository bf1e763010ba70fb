/*
 * Wraps SQLite prepared statements for the store: callers construct one, bind parameters, then
 * Step through rows or Run it, reading columns only after Step returned true. A statement is
 * either prepared for the caller alone and finalized by the destructor, or lent from a
 * SqliteStatementCache slot found by its SQL text. A lent statement is marked in use while lent,
 * and is reset and unbound when it goes back. Every failing SQLite code becomes a StoreError
 * carrying the database's message.
 */
#include "server/store/SqliteStatement.h"

#include <sqlite3.h>

#include "server/store/Store.h"

namespace orvane::server {

namespace {

// On failure the partly prepared statement is finalized (a no-op for null) before the database's
// message is thrown.
sqlite3_stmt* Prepare(sqlite3* database, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement);
    throw StoreError(sqlite3_errmsg(database));
  }
  return statement;
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql)
    : m_database(database), m_statement(Prepare(database, sql)) {}

SqliteStatement::SqliteStatement(sqlite3* database, SqliteStatementCache& cache,
                                 std::string_view sql)
    : m_database(database) {
  auto found = cache.m_slots.find(sql);
  // One sqlite3_stmt cannot serve two callers at once, so a nested use of the same text prepares a
  // private statement and leaves m_slot null, which makes the destructor finalize it.
  if (found != cache.m_slots.end() && found->second.inUse) {
    m_statement = Prepare(database, sql);
    return;
  }
  if (found == cache.m_slots.end()) {
    // If Prepare throws, nothing is inserted, so the cache never holds a slot without a statement.
    found =
        cache.m_slots.emplace(std::string(sql), SqliteStatementCache::Slot{Prepare(database, sql)})
            .first;
  }
  m_slot = &found->second;
  m_slot->inUse = true;
  m_statement = m_slot->statement;
}

SqliteStatement::~SqliteStatement() {
  if (!m_slot) {
    sqlite3_finalize(m_statement);
    return;
  }
  // Resetting ends the statement's read of the database, as finalizing would.
  sqlite3_reset(m_statement);
  sqlite3_clear_bindings(m_statement);
  m_slot->inUse = false;
}

void SqliteStatementCache::Clear() {
  for (auto& [sql, slot] : m_slots) sqlite3_finalize(slot.statement);
  m_slots.clear();
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  Check(sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT));
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  Check(sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT));
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(m_statement, index, value));
  return *this;
}

bool SqliteStatement::Step() {
  const int code = sqlite3_step(m_statement);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Check(code);
  return false;
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

std::string SqliteStatement::Text(int column) const {
  // Blobs and texts are both read as their bytes, so documents come back exactly.
  const void* bytes = sqlite3_column_blob(m_statement, column);
  const int size = sqlite3_column_bytes(m_statement, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string();
}

std::int64_t SqliteStatement::Integer(int column) const {
  return sqlite3_column_int64(m_statement, column);
}

void SqliteStatement::Check(int code) const {
  if (code != SQLITE_OK) throw StoreError(sqlite3_errmsg(m_database));
}

}  // namespace orvane::server
