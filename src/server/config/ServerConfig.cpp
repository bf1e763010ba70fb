#include "server/config/ServerConfig.h"

#include <toml++/toml.h>

#include <fstream>
#include <optional>
#include <regex>

#include "server/config/ConfigKeys.h"
#include "server/config/ConfigSections.h"

namespace orvane::server {

// Only this unit is compiled with the folder, so a build for another prefix compiles it alone.
std::string DefaultDemoDir() {
  return ORVANE_DEMO_DIR;
}

namespace {

// The commonest mistake in a settings file is a text without its quotes (bind = 0.0.0.0), which
// the TOML reader reports as a badly written number; this says what to write instead.
std::optional<std::string> UnquotedTextHint(const std::string& path, std::size_t lineNumber) {
  std::ifstream file(path);
  std::string line;
  for (std::size_t number = 1; number <= lineNumber; ++number) {
    if (!std::getline(file, line)) return std::nullopt;
  }
  static const std::regex kAssignment(R"(^\s*([A-Za-z0-9_]+)\s*=\s*([^"'\[{\s#][^#]*?)\s*(#.*)?$)");
  std::smatch match;
  if (!std::regex_match(line, match, kAssignment)) return std::nullopt;
  return "'" + match[1].str() + "' must be written in double quotes if it is a text, as " +
         match[1].str() + " = \"" + match[2].str() + "\"";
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
    const std::size_t line = error.source().begin.line;
    return path + ": line " + std::to_string(line) + ": " +
           UnquotedTextHint(path, line).value_or(std::string(error.description()));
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
