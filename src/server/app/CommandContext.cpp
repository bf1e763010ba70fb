/*
 * Gives every orvane-server command its shared options and the settings they produce, and runs
 * admin commands against the database. AddCommonOptions walks the app tree. LoadConfig layers
 * defaults, the config file and the given options. Administer loads the settings, checks that the
 * database exists, opens the store, and prints to stderr each line ConvertStoredUtf8 returns
 * before handing the command an AdminCommands on stdout and stderr. Run wraps a command body so
 * its result lands in `exitCode`.
 */
#include "server/app/CommandContext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

#include "server/app/StoredTextMigration.h"
#include "server/store/OpenStore.h"

namespace orvane::server {

void CommandContext::AddCommonOptions(CLI::App& app) {
  app.add_option("--db", options.database, "Database file (default orvane.db)");
  app.add_option("--config", options.configFile, "TOML settings file");
  // The empty filter yields every subcommand, so the recursion reaches each level of commands
  // added so far.
  for (CLI::App* command : app.get_subcommands({})) AddCommonOptions(*command);
}

std::function<void()> CommandContext::Run(std::function<int()> body) {
  return [this, body = std::move(body)] { exitCode = body(); };
}

std::optional<ServerConfig> CommandContext::LoadConfig() const {
  return LoadConfig(std::cerr);
}

std::optional<ServerConfig> CommandContext::LoadConfig(std::ostream& complaint) const {
  ServerConfig config;
  if (!options.configFile.empty()) {
    // Opening the file first lets the complaint carry the system's reason through errno.
    if (!std::ifstream(options.configFile)) {
      complaint << "Cannot read " << options.configFile << ": " << std::strerror(errno) << "\n";
      return std::nullopt;
    }
    if (std::string error = config.ReadFile(options.configFile); !error.empty()) {
      complaint << error << "\n";
      return std::nullopt;
    }
  }
  // Empty strings and a port of -1 mean "not given", so the config file's value stays.
  if (!options.database.empty()) config.database = options.database;
  if (!options.bind.empty()) config.bind = options.bind;
  if (options.port >= 0) config.port = static_cast<std::uint16_t>(options.port);
  if (!options.logLevel.empty()) config.logLevel = options.logLevel;
  return config;
}

int CommandContext::Administer(const std::function<int(AdminCommands&)>& command) const {
  auto config = LoadConfig();
  if (!config) return kExitFailure;
  if (!DatabaseExists(*config)) return kExitFailure;
  // The store is opened only after the file is known to exist, so no empty database gets created
  // by mistake.
  const std::unique_ptr<Store> store = OpenStore(config->Storage());
  for (const std::string& change : ConvertStoredUtf8(*store)) std::cerr << change << "\n";
  AdminCommands commands(*store, std::cout, std::cerr, config->passwordCost);
  return command(commands);
}

// Only init and demo create a database: anywhere else a missing file is a mistyped --db, and
// quietly starting an empty one would serve or change the wrong thing.
bool DatabaseExists(const ServerConfig& config) {
  // A shared database is made by its own administrator; the server creates only the tables.
  if (config.Storage().Shared() || config.database == ":memory:") return true;
  std::error_code error;
  // The error_code form reports a problem such as denied access instead of throwing.
  if (std::filesystem::is_regular_file(config.database, error)) return true;
  std::cerr << "There is no database " << config.database
            << (error ? ": " + error.message() : std::string())
            << "; create one with 'orvane-server init --db " << config.database
            << "', or name the right one with --db\n";
  return false;
}

bool NamesExactlyOne(const std::vector<const std::string*>& given, const char* what) {
  // With group "a" and user "" the count is 1 and the answer is yes; with both empty or both set
  // it is no.
  const auto count = std::count_if(given.begin(), given.end(),
                                   [](const std::string* value) { return !value->empty(); });
  if (count != 1) std::cerr << "Name exactly one of " << what << "\n";
  return count == 1;
}

}  // namespace orvane::server
