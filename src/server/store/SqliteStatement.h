#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::server {

/// One prepared SQLite statement. Values only ever reach SQL as bound parameters; every
/// failure becomes a StoreError carrying SQLite's message.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* database, std::string_view sql);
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
};

}  // namespace orvane::server
