/*
 * Compares the running settings with a freshly read copy through lists of Setting entries, each
 * pairing a key name with a compare and a copy function. ReloadConfig copies every differing
 * reloadable setting into `running` and records its key. Restart settings are only compared and
 * recorded, so they keep their running values. The per-address cap on unauthenticated connections
 * is split out: the other connection limits reload while that one field is kept and reported as
 * needing a restart.
 */
#include "server/config/ConfigReload.h"

#include <functional>

namespace orvane::server {
namespace {

// One setting: its key, and how to compare and take it.
struct Setting {
  const char* key;
  std::function<bool(const ServerConfig&, const ServerConfig&)> same;
  std::function<void(ServerConfig&, const ServerConfig&)> take;
};

// A pointer to a member lets one template serve every ServerConfig field whose type has ==, from a
// bool to the whole chat struct.
template <typename Value>
Setting Member(const char* key, Value ServerConfig::*member) {
  return {key,
          [member](const ServerConfig& a, const ServerConfig& b) { return a.*member == b.*member; },
          [member](ServerConfig& to, const ServerConfig& from) { to.*member = from.*member; }};
}

// This does the same as Member one level down, for the fields inside passwordCost.
Setting Cost(const char* key, std::size_t PasswordCost::*member) {
  return {key,
          [member](const ServerConfig& a, const ServerConfig& b) {
            return a.passwordCost.*member == b.passwordCost.*member;
          },
          [member](ServerConfig& to, const ServerConfig& from) {
            to.passwordCost.*member = from.passwordCost.*member;
          }};
}

// Connections, the chat and the gradebook read these each time they use them, so a new value
// holds from the next use on.
std::vector<Setting> ReloadableSettings() {
  return {
      Member("log_level", &ServerConfig::logLevel),
      Member("registration", &ServerConfig::registration),
      Member("registration_groups", &ServerConfig::registrationGroups),
      Member("idle_timeout", &ServerConfig::idleTimeout),
      Member("max_connections", &ServerConfig::maxConnections),
      Member("max_gradebook_results", &ServerConfig::maxGradebookResults),
      Member("max_custom_score_length", &ServerConfig::maxCustomScoreLength),
      Member("min_password_length", &ServerConfig::minPasswordLength),
      Member("chat limits", &ServerConfig::chat),
      Cost("password_hash_memory_mib", &PasswordCost::memoryMiB),
      Cost("password_hash_passes", &PasswordCost::passes),
  };
}

// The connection limits but the one the cap per address was made with.
Setting ConnectionLimitsButPerAddress() {
  // The cap is zeroed in copies of both sides, so a change in it alone does not count as a change
  // of the connection limits.
  auto withoutCap = [](ConnectionLimits limits) {
    limits.maxUnauthenticatedPerAddress = 0;
    return limits;
  };
  return {"connection limits",
          [withoutCap](const ServerConfig& a, const ServerConfig& b) {
            // For example, with a running cap of 5 and a read cap of 10 and all else equal, this
            // returns true. Nothing is reloaded, and max_unauthenticated_per_address shows up in
            // needRestart instead.
            return withoutCap(a.connection) == withoutCap(b.connection);
          },
          [](ServerConfig& to, const ServerConfig& from) {
            // The running cap is saved before the whole struct is overwritten and then put back,
            // so the new cap never reaches the running server.
            const std::size_t cap = to.connection.maxUnauthenticatedPerAddress;
            to.connection = from.connection;
            to.connection.maxUnauthenticatedPerAddress = cap;
          }};
}

std::vector<Setting> RestartSettings() {
  return {
      Member("bind", &ServerConfig::bind),
      Member("port", &ServerConfig::port),
      Member("database", &ServerConfig::database),
      Member("[store] url", &ServerConfig::storeUrl),
      Member("control_socket", &ServerConfig::controlSocket),
      Member("log_file", &ServerConfig::logFile),
      Member("use_nt_auth", &ServerConfig::useNtAuth),
      Member("nt_auth_networks", &ServerConfig::ntAuthNetworks),
      Member("password_hash_threads", &ServerConfig::hashingThreads),
      {"login_free_failures",
       [](const ServerConfig& a, const ServerConfig& b) {
         return a.throttle.freeFailures == b.throttle.freeFailures &&
                a.throttle.freeFailuresPerAccount == b.throttle.freeFailuresPerAccount;
       },
       {}},
      {"max_unauthenticated_per_address",
       [](const ServerConfig& a, const ServerConfig& b) {
         return a.connection.maxUnauthenticatedPerAddress ==
                b.connection.maxUnauthenticatedPerAddress;
       },
       {}},
      Member("[tls]", &ServerConfig::tls),
  };
}

}  // namespace

ConfigReload ReloadConfig(ServerConfig& running, const ServerConfig& read) {
  ConfigReload reload;
  // Unchanged keys are skipped below, so reloading an unchanged file gives two empty lists.
  std::vector<Setting> reloadable = ReloadableSettings();
  reloadable.push_back(ConnectionLimitsButPerAddress());
  for (const Setting& setting : reloadable) {
    if (setting.same(running, read)) continue;
    setting.take(running, read);
    reload.reloaded.push_back(setting.key);
  }
  for (const Setting& setting : RestartSettings()) {
    // A differing restart setting is named but left as it was in `running`.
    if (!setting.same(running, read)) reload.needRestart.push_back(setting.key);
  }
  return reload;
}

}  // namespace orvane::server
