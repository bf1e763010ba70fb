#include "server/store/PostgresParameters.h"

#include <limits>

#include "server/store/Store.h"

namespace orvane::server {
namespace {

// PostgreSQL's numbers of the types the store sends (pg_type.oid).
constexpr unsigned int kBooleanType = 16;
constexpr unsigned int kByteaType = 17;
constexpr unsigned int kBigintType = 20;

}  // namespace

PostgresParameters& PostgresParameters::Bytes(std::string_view value) {
  // The protocol counts a value's length in a signed 32-bit number.
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw StoreError("a value of more than 2 GiB cannot be sent to PostgreSQL");
  return Add(kByteaType, Value{value});
}

PostgresParameters& PostgresParameters::Integer(std::int64_t value) {
  Value number;
  auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t index = 8; index-- > 0;) {
    number.own[index] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
  number.ownSize = 8;
  return Add(kBigintType, number);
}

PostgresParameters& PostgresParameters::Integer(std::optional<std::int64_t> value) {
  if (value) return Integer(*value);
  Value null;
  null.null = true;
  return Add(kBigintType, null);
}

PostgresParameters& PostgresParameters::Boolean(bool value) {
  Value flag;
  flag.own[0] = value ? 1 : 0;
  flag.ownSize = 1;
  return Add(kBooleanType, flag);
}

PostgresParameters& PostgresParameters::Add(unsigned int type, Value value) {
  m_types.push_back(type);
  m_values.push_back(value);
  return *this;
}

std::vector<const char*> PostgresParameters::Values() const {
  std::vector<const char*> values;
  values.reserve(m_values.size());
  for (const Value& value : m_values) {
    if (value.null)
      values.push_back(nullptr);
    else if (value.ownSize > 0)
      values.push_back(value.own.data());
    else
      // An empty value still needs an address: a null one would send NULL.
      values.push_back(value.bytes.empty() ? "" : value.bytes.data());
  }
  return values;
}

std::vector<int> PostgresParameters::Lengths() const {
  std::vector<int> lengths;
  lengths.reserve(m_values.size());
  for (const Value& value : m_values) {
    lengths.push_back(static_cast<int>(value.ownSize > 0 ? value.ownSize : value.bytes.size()));
  }
  return lengths;
}

}  // namespace orvane::server
