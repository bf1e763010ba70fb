#include "server/app/ServeCommandLine.h"

#include <iostream>
#include <sstream>
#include <system_error>

#include "core/util/Cp1252.h"
#include "server/Server.h"
#include "server/app/DemoDatabase.h"
#include "server/app/OpenFileLimit.h"
#include "server/app/ServerLog.h"
#include "server/app/ServingChecks.h"
#include "server/app/StoredTextMigration.h"
#include "server/store/OpenStore.h"
#include "server/util/Log.h"
#include "server/util/ServerVersion.h"

namespace orvane::server {
namespace {

// The log: the file the settings name, else standard error.
std::unique_ptr<ServerLog> OpenLog(const ServerConfig& config) {
  if (config.logFile.empty()) return std::make_unique<ServerLog>(config.logLevel);
  return std::make_unique<ServerLog>(config.logLevel, config.logFile);
}

int Serve(const ServerConfig& config, const CommandContext& context) {
  if (!DatabaseExists(config)) return kExitFailure;
  // A server that cannot write its database would take every sign-in and then fail every
  // score, so it does not start.
  if (std::string problem = CheckServingFiles(config); !problem.empty()) {
    std::cerr << problem << "\n";
    return kExitFailure;
  }
  std::unique_ptr<ServerLog> log;
  try {
    log = OpenLog(config);
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << "\n";
    return kExitFailure;
  }
  RaiseOpenFileLimit();
  const std::unique_ptr<Store> store = OpenStore(config.Storage());
  // The log takes Windows-1252, like everything inside the server.
  for (const std::string& change : ConvertStoredUtf8(*store)) Log::Warn("{}", Utf8ToCp1252(change));
  Server server(config, *store);
  // Before anything is announced, so that a signal sent once the server is up always stops it
  // cleanly. SIGHUP reopens the log (after a rotation) and reads the settings again.
  server.StopOnSignals([&context]() -> std::optional<ServerConfig> {
    if (std::string error = ServerLog::Reopen(); !error.empty())
      Log::Error("SIGHUP: {}; logging on to the file before", error);
    else
      Log::Info("SIGHUP: log reopened");
    std::ostringstream complaint;
    auto config = context.LoadConfig(complaint);
    if (!config) Log::Error("SIGHUP: {}", complaint.str());
    return config;
  });
  asio::ip::tcp::endpoint address;
  try {
    address = server.Listen();
  } catch (const std::system_error& error) {
    Log::Error("cannot listen on {}:{}: {}", config.bind, config.port, error.code().message());
    return kExitFailure;
  } catch (const std::runtime_error& error) {
    Log::Error("{}", error.what());
    return kExitFailure;
  }
  Log::Info("orvane-server {} serving {} ({} users, {} tests, {} scores) on {}:{}", ServerVersion(),
            config.Storage().Describe(), store->Users().size(), store->Tests().size(),
            store->CountAllScores(), address.address().to_string(), address.port());
  // Whoever started the server waits for this line.
  ServerLog::Flush();
  server.Run();
  Log::Info("stopped");
  return 0;
}

// Both serving commands take where to listen.
void AddListenOptions(CLI::App& command, CommonOptions& options) {
  command.add_option("--bind", options.bind, "Address to listen on (default 127.0.0.1)");
  command.add_option("--port", options.port, "Port to listen on (default 1222)")
      ->check(CLI::Range(0, 65535));
  command
      .add_option("--log-level", options.logLevel,
                  "trace, debug, info (the default), warn, error, critical or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
}

void AddServe(CLI::App& app, CommandContext& context) {
  CLI::App* serve = app.add_subcommand(
      "serve",
      "Serve clients until SIGINT or SIGTERM; SIGHUP reloads the settings and reopens the log");
  AddListenOptions(*serve, context.options);
  serve->callback(context.Run([&context] {
    auto config = context.LoadConfig();
    return config ? Serve(*config, context) : kExitFailure;
  }));
}

void AddDemo(CLI::App& app, CommandContext& context) {
  CLI::App* demo = app.add_subcommand("demo", "Create the demo database when missing, then serve");
  AddListenOptions(*demo, context.options);
  demo->callback(context.Run([&context] {
    auto config = context.LoadConfig();
    if (!config) return kExitFailure;
    if (config->Storage().Shared()) {
      std::cerr << "The demo keeps its own SQLite file; leave [store] out of its config file\n";
      return kExitFailure;
    }
    if (int code = DemoDatabase::Ensure(config->demoDir, config->database, std::cout, std::cerr))
      return code;
    return Serve(*config, context);
  }));
}

}  // namespace

void AddServeCommands(CLI::App& app, CommandContext& context) {
  AddServe(app, context);
  AddDemo(app, context);
}

}  // namespace orvane::server
