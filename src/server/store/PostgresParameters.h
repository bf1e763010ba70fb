#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane::server {

/// The values of one statement's parameters, each sent with its type in PostgreSQL's binary
/// form, so a value is never read as SQL and its bytes arrive as they are. Byte values are
/// referred to, not copied: they must outlive the statement's run.
class PostgresParameters {
 public:
  /// A `bytea`: every text the store keeps, byte for byte.
  PostgresParameters& Bytes(std::string_view value);
  /// A `bigint`.
  PostgresParameters& Integer(std::int64_t value);
  /// A `bigint`, or NULL when there is none.
  PostgresParameters& Integer(std::optional<std::int64_t> value);
  /// A `boolean`.
  PostgresParameters& Boolean(bool value);

  int Count() const { return static_cast<int>(m_values.size()); }
  /// The type of each parameter, as PostgreSQL numbers its types.
  const std::vector<unsigned int>& Types() const { return m_types; }
  /// Where each value's bytes are (null for NULL), and how many there are.
  std::vector<const char*> Values() const;
  std::vector<int> Lengths() const;

 private:
  struct Value {
    std::string_view bytes;
    // A number's or flag's bytes of its own, in network order: the first `ownSize` of them.
    std::array<char, 8> own{};
    std::size_t ownSize = 0;
    bool null = false;
  };

  PostgresParameters& Add(unsigned int type, Value value);

  std::vector<unsigned int> m_types;
  std::vector<Value> m_values;
};

}  // namespace orvane::server
