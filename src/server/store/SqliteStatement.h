#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::server {

/// The prepared statements of one database, kept by their SQL text for the next call: preparing
/// costs more than running most of the store's short queries. Finalize them with Clear() before
/// the database is closed.
class SqliteStatementCache {
 public:
  SqliteStatementCache() = default;
  ~SqliteStatementCache() { Clear(); }
  SqliteStatementCache(const SqliteStatementCache&) = delete;
  SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

  void Clear();

 private:
  friend class SqliteStatement;
  struct Slot {
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> m_slots;
};

/// One prepared SQLite statement. Values only ever reach SQL as bound parameters; every
/// failure becomes a StoreError carrying SQLite's message.
class SqliteStatement {
 public:
  /// A statement of its own, finalized at the end.
  SqliteStatement(sqlite3* database, std::string_view sql);
  /// The cache's statement for this text, reset and unbound at the end for the next caller. A
  /// text already in use further up the stack gets a statement of its own.
  SqliteStatement(sqlite3* database, SqliteStatementCache& cache, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  /// Binds a text (as bytes) to the 1-based parameter; returns *this for chaining.
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  SqliteStatement& Bind(int index, std::int64_t value);

  /// Runs to the next row; false when the statement is done.
  bool Step();
  /// Runs a statement that returns no rows.
  void Run();

  std::string Text(int column) const;
  std::int64_t Integer(int column) const;

 private:
  void Check(int code) const;

  sqlite3* m_database;
  sqlite3_stmt* m_statement = nullptr;
  // The cache's slot the statement was lent from; null for a statement of its own.
  SqliteStatementCache::Slot* m_slot = nullptr;
};

}  // namespace orvane::server
