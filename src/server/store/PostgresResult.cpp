/*
 * Owns one libpq result and reads its values in PostgreSQL's binary form. The destructor and move
 * assignment free the held result with PQclear, and a moved-from object holds null, which PQclear
 * ignores. Every typed reader goes through Value. Value checks that the row and column exist, that
 * the value is not NULL and, for fixed-width types, its byte length. Bytes then copies the bytes,
 * and Integer and Boolean decode them.
 */
#include "server/store/PostgresResult.h"

#include <libpq-fe.h>

#include <charconv>
#include <string_view>
#include <utility>

#include "server/store/Store.h"

namespace orvane::server {

PostgresResult::~PostgresResult() {
  PQclear(m_result);
}

PostgresResult::PostgresResult(PostgresResult&& other) noexcept
    : m_result(std::exchange(other.m_result, nullptr)) {}

PostgresResult& PostgresResult::operator=(PostgresResult&& other) noexcept {
  if (this != &other) {
    PQclear(m_result);
    m_result = std::exchange(other.m_result, nullptr);
  }
  return *this;
}

int PostgresResult::Rows() const {
  return PQntuples(m_result);
}

std::size_t PostgresResult::AffectedRows() const {
  // Empty for a statement that touches no rows by its kind, such as a SELECT.
  const std::string_view count = PQcmdTuples(m_result);
  std::size_t rows = 0;
  // from_chars leaves rows at 0 when the text holds no digits, so an empty count reads as zero.
  std::from_chars(count.data(), count.data() + count.size(), rows);
  return rows;
}

std::string_view PostgresResult::Command() const {
  return PQcmdStatus(m_result);
}

const char* PostgresResult::Value(int row, int column, int size) const {
  if (row >= Rows() || column >= PQnfields(m_result) || PQgetisnull(m_result, row, column))
    throw StoreError("PostgreSQL returned no value where the store expects one");
  if (size != 0 && PQgetlength(m_result, row, column) != size)
    throw StoreError("PostgreSQL returned a value of another type than the store expects");
  return PQgetvalue(m_result, row, column);
}

std::string PostgresResult::Bytes(int row, int column) const {
  const char* value = Value(row, column, 0);
  return std::string(value, static_cast<std::size_t>(PQgetlength(m_result, row, column)));
}

std::int64_t PostgresResult::Integer(int row, int column) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(Value(row, column, 8));
  std::uint64_t bits = 0;
  // PostgreSQL sends a bigint most significant byte first: bytes 00 00 00 00 00 00 01 02 give
  // 0x0102, which is 258.
  for (int index = 0; index < 8; ++index) bits = (bits << 8) | bytes[index];
  return static_cast<std::int64_t>(bits);
}

bool PostgresResult::Boolean(int row, int column) const {
  return Value(row, column, 1)[0] != 0;
}

}  // namespace orvane::server
