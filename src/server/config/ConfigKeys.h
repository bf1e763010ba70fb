#pragma once

#include <functional>
#include <map>
#include <string>

#include <toml++/toml.h>

namespace orvane::server {

/// Reads the value of one key into the setting it stands for. `key` is the name errors use;
/// returns what is wrong, or an empty text when the value was taken.
using KeyReader = std::function<std::string(const toml::node& value, const std::string& key)>;

/// The keys one part of the settings file knows, each with its reader.
using ConfigKeys = std::map<std::string, KeyReader, std::less<>>;

/// Reads every key of `table` in the table's own order and returns the first thing wrong, so a
/// file with several mistakes always names the same one. A key `keys` does not know is an
/// error, so that typos show. `prefix` goes before each key in errors, as "tls." does.
std::string ReadKeys(const toml::table& table, const ConfigKeys& keys, const std::string& prefix);

/// The reader of a [name] table holding `keys`; its keys are named "name.key" in errors.
KeyReader TableReader(const std::string& name, ConfigKeys keys);

}  // namespace orvane::server
