#include "server/config/ServerConfig.h"

#include <toml++/toml.h>

#include "server/config/ConfigKeys.h"
#include "server/config/ConfigSections.h"

namespace orvane::server {

// Only this unit is compiled with the folder, so a build for another prefix compiles it alone.
std::string DefaultDemoDir() {
  return ORVANE_DEMO_DIR;
}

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

  // Every part's keys in one list, so the file is read in its own order whatever part a key
  // belongs to.
  ConfigKeys keys;
  for (ConfigKeys (*part)(ServerConfig&) :
       {ServerKeys, SignInKeys, ConnectionKeys, GradebookKeys, ChatKeys})
    keys.merge(part(*this));
  keys.emplace("store", TableReader("store", StoreKeys(storeUrl)));
  keys.emplace("tls", TableReader("tls", TlsKeys(tls)));
  if (std::string error = ReadKeys(table, keys, ""); !error.empty()) return path + ": " + error;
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
