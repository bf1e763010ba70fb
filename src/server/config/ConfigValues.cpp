/*
 * Provides the typed readers that the settings keys use. Each public function returns a KeyReader
 * lambda holding a reference to the field it fills. When the lambda is called, it reads the TOML
 * node as the wanted type, applies the range check for its kind, and returns the complaint text
 * when a check fails. Counts, ranges, ports and free-failure numbers are first read as signed
 * 64-bit values, so a negative number is caught before it is cast to an unsigned size.
 */
#include "server/config/ConfigValues.h"

#include <set>
#include <type_traits>
#include <utility>

#include "core/util/Cp1252.h"

namespace orvane::server {
namespace {

// What a value of the type looks like, for the complaint about one that is not.
template <typename T>
std::string_view Expected() {
  // The phrase is chosen at compile time; std::int64_t, the only other type read here, falls
  // through to "a whole number".
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  if constexpr (std::is_same_v<T, std::string>) return "a text in double quotes";
  return "a whole number";
}

template <typename T>
std::string ReadValue(const toml::node& node, std::string_view key, T& out) {
  auto value = node.value<T>();
  // When toml++ gives an empty optional, the node is not of the wanted kind, and `out` is left as
  // it was.
  if (!value) return "'" + std::string(key) + "' must be " + std::string(Expected<T>());
  out = *value;
  return {};
}

std::string ReadStrings(const toml::node& node, std::string_view key,
                        std::vector<std::string>& out) {
  const toml::array* array = node.as_array();
  if (!array) return "'" + std::string(key) + "' must be a list of texts, as [\"Students\"]";
  // The elements are collected in a local list and assigned only at the end, so one bad element
  // leaves `out` as it was.
  std::vector<std::string> values;
  for (const toml::node& element : *array) {
    auto text = element.value<std::string>();
    if (!text) return "'" + std::string(key) + "' must be a list of texts in double quotes";
    // Group names are compared as the client sends them, in Windows-1252.
    Cp1252Conversion conversion = ConvertUtf8ToCp1252(*text);
    // The refusal text says which character has no Windows-1252 form, after the key's name.
    if (!conversion.refusal.empty()) return "'" + std::string(key) + "': " + conversion.refusal;
    values.push_back(std::move(conversion.text));
  }
  out = std::move(values);
  return {};
}

std::string ReadCount(const toml::node& node, std::string_view key, std::size_t& out) {
  std::int64_t value = 0;
  std::string error = ReadValue(node, key, value);
  // Zero and negative numbers are refused; for example, max_connections = 0 gives
  // "'max_connections' must be at least 1".
  if (error.empty() && value < 1) error = "'" + std::string(key) + "' must be at least 1";
  if (error.empty()) out = static_cast<std::size_t>(value);
  return error;
}

std::string ReadWithin(const toml::node& node, std::string_view key, std::size_t least,
                       std::size_t most, std::string_view unit, std::size_t& out) {
  std::int64_t value = 0;
  std::string error = ReadValue(node, key, value);
  // The comparison is made in signed 64 bits, so -1 fails the lower bound instead of wrapping to a
  // huge size_t. For a port, -1 gives "must be 0 to 65535".
  if (error.empty() &&
      (value < static_cast<std::int64_t>(least) || value > static_cast<std::int64_t>(most))) {
    error = "'" + std::string(key) + "' must be " + std::to_string(least) + " to " +
            std::to_string(most) + std::string(unit);
  }
  // The cast cannot lose anything here, because the value already lies between two size_t bounds.
  if (error.empty()) out = static_cast<std::size_t>(value);
  return error;
}

template <typename T>
KeyReader Value(T& out) {
  // `out` is captured by reference, so the field must outlive the reader.
  return
      [&out](const toml::node& node, const std::string& key) { return ReadValue(node, key, out); };
}

}  // namespace

KeyReader Text(std::string& out) {
  return Value(out);
}

KeyReader Flag(bool& out) {
  return Value(out);
}

KeyReader Texts(std::vector<std::string>& out) {
  return [&out](const toml::node& node, const std::string& key) {
    return ReadStrings(node, key, out);
  };
}

KeyReader Count(std::size_t& out) {
  return
      [&out](const toml::node& node, const std::string& key) { return ReadCount(node, key, out); };
}

KeyReader Seconds(std::chrono::seconds& out) {
  return [&out](const toml::node& node, const std::string& key) {
    std::int64_t value = 0;
    std::string error = ReadValue(node, key, value);
    // Zero passes because it switches the duration off; only negative values are refused.
    if (error.empty() && value < 0) error = "'" + key + "' may not be negative";
    if (error.empty()) out = std::chrono::seconds(value);
    return error;
  };
}

KeyReader FreeFailures(int& out) {
  return [&out](const toml::node& node, const std::string& key) {
    std::size_t value = 0;
    // ReadCount runs first, so 0 and negative values get the "at least 1" message. Only then is
    // the upper limit applied, so 1500 gives "may be at most 1000". The cast to int fits because
    // the value is at most 1000.
    std::string error = ReadCount(node, key, value);
    if (error.empty() && value > 1000) error = "'" + key + "' may be at most 1000";
    if (error.empty()) out = static_cast<int>(value);
    return error;
  };
}

KeyReader Within(std::size_t least, std::size_t most, std::string unit, std::size_t& out) {
  return
      [least, most, unit = std::move(unit), &out](const toml::node& node, const std::string& key) {
        return ReadWithin(node, key, least, most, unit, out);
      };
}

KeyReader Port(std::uint16_t& out) {
  return [&out](const toml::node& node, const std::string& key) {
    std::size_t value = 0;
    // The range is checked in size_t before the narrowing cast, so 70000 is refused rather than
    // wrapped to a smaller port.
    std::string error = ReadWithin(node, key, 0, 65535, "", value);
    if (error.empty()) out = static_cast<std::uint16_t>(value);
    return error;
  };
}

KeyReader LogLevel(std::string& out) {
  return [&out](const toml::node& node, const std::string& key) {
    // The set is built once, on the first call of any LogLevel reader. A name outside it, such as
    // "warning", is refused.
    static const std::set<std::string> kLevels{"trace", "debug",    "info", "warn",
                                               "error", "critical", "off"};
    std::string error = ReadValue(node, key, out);
    if (error.empty() && !kLevels.contains(out)) error = "'" + key + "' is not a level";
    return error;
  };
}

KeyReader Networks(std::vector<NetworkRange>& out) {
  return [&out](const toml::node& node, const std::string& key) {
    std::vector<std::string> texts;
    // The texts go through the same list check as registration groups before any of them is parsed
    // as an address.
    if (std::string error = ReadStrings(node, key, texts); !error.empty()) return error;
    std::vector<NetworkRange> ranges;
    for (const std::string& text : texts) {
      auto range = NetworkRange::Parse(text);
      if (!range)
        return "'" + key + "' holds '" + text + "', which is not an address or CIDR block";
      ranges.push_back(*range);
    }
    // As with ReadStrings, `out` is replaced only after every entry has parsed.
    out = std::move(ranges);
    return std::string();
  };
}

KeyReader PostgresUrl(std::string& out) {
  return [&out](const toml::node& node, const std::string& key) {
    std::string url;
    if (std::string error = ReadValue(node, key, url); !error.empty()) return error;
    // Only the scheme is checked; host, database and options are not parsed here.
    if (!url.starts_with("postgresql://") && !url.starts_with("postgres://")) {
      return "'" + key + "' must be a PostgreSQL URL, as postgresql://host/database";
    }
    out = std::move(url);
    return std::string();
  };
}

}  // namespace orvane::server
