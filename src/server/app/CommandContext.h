#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "server/app/AdminCommands.h"
#include "server/config/ServerConfig.h"

namespace orvane::server {

/// Exit codes, the same for every command.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

/// What the options shared by every command hold once parsed.
struct CommonOptions {
  std::string database;
  std::string configFile;
  std::string bind;
  int port = -1;
  std::string logLevel;
};

/// What every command of orvane-server shares: the options each one takes, the settings they
/// make, and the exit code of the one command that ran.
struct CommandContext {
  CommonOptions options;
  int exitCode = 0;

  /// Gives `app` and every command below it --db and --config, after their own options, so
  /// that each one's help shows them and they may follow the command.
  void AddCommonOptions(CLI::App& app);

  /// A command's callback: runs `body` and keeps the exit code it returns. The values the
  /// command's options fill are held by `body` (through a shared_ptr), so they live as long as
  /// the app that parses into them.
  std::function<void()> Run(std::function<int()> body);

  /// Defaults, then the config file, then the options given on the command line; empty (with
  /// the complaint written) when the config file cannot be read.
  std::optional<ServerConfig> LoadConfig() const;
  /// The same, with the complaint written to `complaint`.
  std::optional<ServerConfig> LoadConfig(std::ostream& complaint) const;

  /// Runs an admin command on the configured database.
  int Administer(const std::function<int(AdminCommands&)>& command) const;
};

/// Whether the configured database is there to be used; if not, tells the operator how to make
/// it or name the right one.
bool DatabaseExists(const ServerConfig& config);

/// Whether exactly one of `given` is set; if not, says that `what` name exactly one. The options
/// shared by every command count as options too, so CLI11 cannot check this itself.
bool NamesExactlyOne(const std::vector<const std::string*>& given, const char* what);

}  // namespace orvane::server
