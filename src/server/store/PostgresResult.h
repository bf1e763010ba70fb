#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct pg_result;

namespace orvane::server {

/// What one statement returned, its values in PostgreSQL's binary form. Reading a value of
/// another type than asked for is a StoreError, never a misread number.
class PostgresResult {
 public:
  /// Takes over libpq's result.
  explicit PostgresResult(pg_result* result) : m_result(result) {}
  ~PostgresResult();
  PostgresResult(PostgresResult&& other) noexcept;
  PostgresResult& operator=(PostgresResult&& other) noexcept;
  PostgresResult(const PostgresResult&) = delete;
  PostgresResult& operator=(const PostgresResult&) = delete;

  int Rows() const;
  /// How many rows an INSERT, UPDATE or DELETE touched.
  std::size_t AffectedRows() const;
  /// The command PostgreSQL says it ran: "COMMIT", or "ROLLBACK" for a transaction that failed.
  std::string_view Command() const;

  /// A `bytea` (or any value sent as its bytes), byte for byte.
  std::string Bytes(int row, int column) const;
  /// A `bigint`.
  std::int64_t Integer(int row, int column) const;
  bool Boolean(int row, int column) const;

 private:
  // The value's bytes, checked to be `size` of them when `size` is not zero.
  const char* Value(int row, int column, int size) const;

  pg_result* m_result;
};

}  // namespace orvane::server
