#include "server/config/ServerConfig.h"

#include <set>

#include <toml++/toml.h>

namespace orvane::server {
namespace {

// Each reader checks the type of one key and stores it, or returns what is wrong.
template <typename T>
std::string ReadValue(const toml::node& node, std::string_view key, T& out) {
  auto value = node.value<T>();
  if (!value) return "'" + std::string(key) + "' has the wrong type";
  out = *value;
  return {};
}

std::string ReadStrings(const toml::node& node, std::string_view key,
                        std::vector<std::string>& out) {
  const toml::array* array = node.as_array();
  if (!array) return "'" + std::string(key) + "' must be a list of texts";
  std::vector<std::string> values;
  for (const toml::node& element : *array) {
    auto text = element.value<std::string>();
    if (!text) return "'" + std::string(key) + "' must be a list of texts";
    values.push_back(*text);
  }
  out = std::move(values);
  return {};
}

// A count that must be at least 1.
std::string ReadCount(const toml::node& node, std::string_view key, std::size_t& out) {
  std::int64_t value = 0;
  std::string error = ReadValue(node, key, value);
  if (error.empty() && value < 1) error = "'" + std::string(key) + "' must be at least 1";
  if (error.empty()) out = static_cast<std::size_t>(value);
  return error;
}

// A duration in seconds; 0 switches it off.
std::string ReadSeconds(const toml::node& node, std::string_view key, std::chrono::seconds& out) {
  std::int64_t value = 0;
  std::string error = ReadValue(node, key, value);
  if (error.empty() && value < 0) error = "'" + std::string(key) + "' may not be negative";
  if (error.empty()) out = std::chrono::seconds(value);
  return error;
}

// How many failed logins in a row cost nothing: 1 to 1000.
std::string ReadFreeFailures(const toml::node& node, std::string_view key, int& out) {
  std::size_t value = 0;
  std::string error = ReadCount(node, key, value);
  if (error.empty() && value > 1000) error = "'" + std::string(key) + "' may be at most 1000";
  if (error.empty()) out = static_cast<int>(value);
  return error;
}

// A whole number from `least` to `most`; `unit` follows them in the error.
std::string ReadWithin(const toml::node& node, std::string_view key, std::size_t least,
                       std::size_t most, std::string_view unit, std::size_t& out) {
  std::int64_t value = 0;
  std::string error = ReadValue(node, key, value);
  if (error.empty() &&
      (value < static_cast<std::int64_t>(least) || value > static_cast<std::int64_t>(most))) {
    error = "'" + std::string(key) + "' must be " + std::to_string(least) + " to " +
            std::to_string(most) + std::string(unit);
  }
  if (error.empty()) out = static_cast<std::size_t>(value);
  return error;
}

// The [tls] table; its keys are named with the table in errors, as "tls.enabled".
std::string ReadTls(const toml::node& node, TlsSettings& out) {
  const toml::table* table = node.as_table();
  if (!table) return "'tls' must be a table";
  for (auto&& [keyNode, value] : *table) {
    const std::string key = "tls." + std::string(keyNode.str());
    std::string error;
    if (key == "tls.enabled") {
      error = ReadValue(value, key, out.enabled);
    } else if (key == "tls.certificate") {
      error = ReadValue(value, key, out.certificate);
    } else if (key == "tls.private_key") {
      error = ReadValue(value, key, out.privateKey);
    } else {
      error = "unknown key '" + key + "'";
    }
    if (!error.empty()) return error;
  }
  return {};
}

// The [store] table: where the data is kept when it is not the SQLite file.
std::string ReadStore(const toml::node& node, std::string& url) {
  const toml::table* table = node.as_table();
  if (!table) return "'store' must be a table";
  for (auto&& [keyNode, value] : *table) {
    const std::string key = "store." + std::string(keyNode.str());
    if (key != "store.url") return "unknown key '" + key + "'";
    std::string read;
    if (std::string error = ReadValue(value, key, read); !error.empty()) return error;
    if (!read.starts_with("postgresql://") && !read.starts_with("postgres://")) {
      return "'store.url' must be a PostgreSQL URL, as postgresql://host/database";
    }
    url = std::move(read);
  }
  return {};
}

}  // namespace

std::string ServerConfig::ControlSocketPath() const {
  if (!controlSocket.empty()) return controlSocket;
  if (storeUrl.empty()) return database + ".control";
  return "orvane-server-" + std::to_string(port) + ".control";
}

std::string ServerConfig::ReadFile(const std::string& path) {
  toml::table table;
  try {
    table = toml::parse_file(path);
  } catch (const toml::parse_error& error) {
    return path + ": " + std::string(error.description());
  }

  for (auto&& [keyNode, node] : table) {
    const std::string key(keyNode.str());
    std::string error;
    if (key == "bind") {
      error = ReadValue(node, key, bind);
    } else if (key == "port") {
      std::int64_t value = 0;
      error = ReadValue(node, key, value);
      if (error.empty() && (value < 0 || value > 65535)) error = "'port' must be 0 to 65535";
      if (error.empty()) port = static_cast<std::uint16_t>(value);
    } else if (key == "database") {
      error = ReadValue(node, key, database);
    } else if (key == "use_nt_auth") {
      error = ReadValue(node, key, useNtAuth);
    } else if (key == "nt_auth_networks") {
      std::vector<std::string> texts;
      error = ReadStrings(node, key, texts);
      std::vector<NetworkRange> ranges;
      for (const std::string& text : texts) {
        auto range = NetworkRange::Parse(text);
        if (!range) {
          error = "'nt_auth_networks' holds '" + text + "', which is not an address or CIDR block";
          break;
        }
        ranges.push_back(*range);
      }
      if (error.empty()) ntAuthNetworks = std::move(ranges);
    } else if (key == "registration") {
      error = ReadValue(node, key, registration);
    } else if (key == "registration_groups") {
      error = ReadStrings(node, key, registrationGroups);
    } else if (key == "idle_timeout") {
      error = ReadSeconds(node, key, idleTimeout);
    } else if (key == "max_connections") {
      error = ReadCount(node, key, maxConnections);
    } else if (key == "max_unsent_bytes") {
      error = ReadCount(node, key, connection.maxUnsentBytes);
    } else if (key == "max_waiting_requests") {
      error = ReadCount(node, key, connection.maxWaitingRequests);
    } else if (key == "message_timeout") {
      error = ReadSeconds(node, key, connection.messageTimeout);
    } else if (key == "unfinished_messages_before_login") {
      error = ReadCount(node, key, connection.unfinishedMessagesBeforeLogin);
    } else if (key == "unfinished_bytes_before_login") {
      error = ReadCount(node, key, connection.unfinishedBytesBeforeLogin);
    } else if (key == "unfinished_messages") {
      error = ReadCount(node, key, connection.unfinishedMessages);
    } else if (key == "unfinished_bytes") {
      error = ReadCount(node, key, connection.unfinishedBytes);
    } else if (key == "init_timeout") {
      error = ReadSeconds(node, key, connection.initTimeout);
    } else if (key == "login_timeout") {
      error = ReadSeconds(node, key, connection.loginTimeout);
    } else if (key == "max_unauthenticated_per_address") {
      error = ReadCount(node, key, connection.maxUnauthenticatedPerAddress);
    } else if (key == "max_gradebook_results") {
      error = ReadCount(node, key, maxGradebookResults);
    } else if (key == "max_custom_score_length") {
      error = ReadCount(node, key, maxCustomScoreLength);
    } else if (key == "min_password_length") {
      error = ReadCount(node, key, minPasswordLength);
    } else if (key == "password_hash_memory_mib") {
      error =
          ReadWithin(node, key, PasswordCost::kMinimumMemoryMiB, PasswordCost::kMaximumMemoryMiB,
                     " (MiB; OWASP's least is 19)", passwordCost.memoryMiB);
    } else if (key == "password_hash_passes") {
      error = ReadWithin(node, key, PasswordCost::kMinimumPasses, PasswordCost::kMaximumPasses,
                         " (OWASP's least is 2)", passwordCost.passes);
    } else if (key == "password_hash_threads") {
      error = ReadWithin(node, key, 1, 256, "", hashingThreads);
    } else if (key == "login_free_failures") {
      error = ReadFreeFailures(node, key, throttle.freeFailures);
    } else if (key == "login_free_failures_per_account") {
      error = ReadFreeFailures(node, key, throttle.freeFailuresPerAccount);
    } else if (key == "chat_max_line_length") {
      error = ReadCount(node, key, chat.maxLineLength);
    } else if (key == "chat_max_channels_per_user") {
      error = ReadCount(node, key, chat.maxChannelsPerClient);
    } else if (key == "chat_max_members_per_channel") {
      error = ReadCount(node, key, chat.maxMembersPerChannel);
    } else if (key == "log_level") {
      error = ReadValue(node, key, logLevel);
      static const std::set<std::string> kLevels{"trace", "debug",    "info", "warn",
                                                 "error", "critical", "off"};
      if (error.empty() && !kLevels.contains(logLevel)) error = "'log_level' is not a level";
    } else if (key == "demo_dir") {
      error = ReadValue(node, key, demoDir);
    } else if (key == "tls") {
      error = ReadTls(node, tls);
    } else if (key == "store") {
      error = ReadStore(node, storeUrl);
    } else if (key == "control_socket") {
      error = ReadValue(node, key, controlSocket);
    } else {
      error = "unknown key '" + key + "'";
    }
    if (!error.empty()) return path + ": " + error;
  }
  return {};
}

bool ServerConfig::OffersNtAuth(const asio::ip::address& client) const {
  if (!useNtAuth) return false;
  for (const NetworkRange& range : ntAuthNetworks) {
    if (range.Contains(client)) return true;
  }
  return false;
}

}  // namespace orvane::server
