#include "server/app/ServeCommandLine.h"

#include <spdlog/spdlog.h>

#include <iostream>
#include <system_error>

#include "server/Server.h"
#include "server/app/DemoDatabase.h"
#include "server/app/OpenFileLimit.h"
#include "server/app/ServerLog.h"
#include "server/store/OpenStore.h"
#include "server/util/ServerVersion.h"

namespace orvane::server {
namespace {

int Serve(const ServerConfig& config) {
  if (!DatabaseExists(config)) return kExitFailure;
  const ServerLog log(config.logLevel);
  RaiseOpenFileLimit();
  const std::unique_ptr<Store> store = OpenStore(config.Storage());
  Server server(config, *store);
  // Before anything is announced, so that a signal sent once the server is up always stops it
  // cleanly.
  server.StopOnSignals();
  asio::ip::tcp::endpoint address;
  try {
    address = server.Listen();
  } catch (const std::system_error& error) {
    spdlog::error("cannot listen on {}:{}: {}", config.bind, config.port, error.code().message());
    return kExitFailure;
  } catch (const std::runtime_error& error) {
    spdlog::error("{}", error.what());
    return kExitFailure;
  }
  spdlog::info("orvane-server {} serving {} ({} users, {} tests, {} scores) on {}:{}",
               ServerVersion(), config.Storage().Describe(), store->Users().size(),
               store->Tests().size(), store->CountAllScores(), address.address().to_string(),
               address.port());
  // Whoever started the server waits for this line.
  ServerLog::Flush();
  server.Run();
  spdlog::info("stopped");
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
  CLI::App* serve = app.add_subcommand("serve", "Serve clients until SIGINT, SIGTERM or SIGHUP");
  AddListenOptions(*serve, context.options);
  serve->callback(context.Run([&context] {
    auto config = context.LoadConfig();
    return config ? Serve(*config) : kExitFailure;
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
    return Serve(*config);
  }));
}

}  // namespace

void AddServeCommands(CLI::App& app, CommandContext& context) {
  AddServe(app, context);
  AddDemo(app, context);
}

}  // namespace orvane::server
