/*
 * Checks a TOML table against a map of known keys. It runs each key's reader in table order and
 * stops at the first error, which is prefixed with the key's line. TableReader wraps the same walk
 * as a reader for a nested table, so the keys of a nested table are named with dots in errors.
 */
#include "server/config/ConfigKeys.h"

#include <utility>

namespace orvane::server {

std::string ReadKeys(const toml::table& table, const ConfigKeys& keys, const std::string& prefix) {
  for (auto&& [keyNode, value] : table) {
    const std::string key = prefix + std::string(keyNode.str());
    // The map's std::less<> comparator lets the key's view be looked up without building a string
    // first.
    const auto reader = keys.find(keyNode.str());
    const std::string line = "line " + std::to_string(keyNode.source().begin.line) + ": ";
    if (reader == keys.end()) return line + "unknown key '" + key + "'";
    if (std::string error = reader->second(value, key); !error.empty()) {
      // A table's own keys have said their line already.
      return error.starts_with("line ") ? error : line + error;
    }
  }
  return {};
}

KeyReader TableReader(const std::string& name, ConfigKeys keys) {
  return [name, keys = std::move(keys)](const toml::node& value, const std::string&) {
    const toml::table* table = value.as_table();
    // A key such as "tls" given a plain value instead of a [tls] table is refused before any of
    // its keys are read.
    if (!table) return "'" + name + "' must be a table";
    return ReadKeys(*table, keys, name + ".");
  };
}

}  // namespace orvane::server
