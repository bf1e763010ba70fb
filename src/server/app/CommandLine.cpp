#include "server/app/CommandLine.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <system_error>

#include "server/Server.h"
#include "server/ServerVersion.h"
#include "server/app/AdminCommands.h"
#include "server/app/ControlClient.h"
#include "server/app/DemoDatabase.h"
#include "server/app/PasswordInput.h"
#include "server/store/SqliteStore.h"

namespace orvane::server {
namespace {

// What the options shared by every subcommand hold once parsed.
struct CommonOptions {
  std::string database;
  std::string configFile;
  std::string bind;
  int port = -1;
};

// Defaults, then the config file, then the options given on the command line.
std::optional<ServerConfig> LoadConfig(const CommonOptions& options) {
  ServerConfig config;
  if (!options.configFile.empty()) {
    if (std::string error = config.ReadFile(options.configFile); !error.empty()) {
      std::cerr << error << "\n";
      return std::nullopt;
    }
  }
  if (!options.database.empty()) config.database = options.database;
  if (!options.bind.empty()) config.bind = options.bind;
  if (options.port >= 0) config.port = static_cast<std::uint16_t>(options.port);
  return config;
}

void SetUpLogging(const std::string& level) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("orvane-server"));
  spdlog::set_level(spdlog::level::from_str(level));
}

int Serve(const ServerConfig& config) {
  SetUpLogging(config.logLevel);
  SqliteStore store(config.database);
  Server server(config, store);
  try {
    server.Listen();
  } catch (const std::system_error& error) {
    std::cerr << "Cannot listen on " << config.bind << ":" << config.port << ": "
              << error.code().message() << "\n";
    return 1;
  }
  server.StopOnSignals();
  server.Run();
  return 0;
}

// Runs an admin command on the configured database.
int Administer(const CommonOptions& options, const std::function<int(AdminCommands&)>& command) {
  auto config = LoadConfig(options);
  if (!config) return 1;
  SqliteStore store(config->database);
  AdminCommands commands(store, std::cout, std::cerr);
  return command(commands);
}

// Asks the server running on the configured database, through its control socket.
int AskRunningServer(const CommonOptions& options, const OperatorRequest& request) {
  auto config = LoadConfig(options);
  if (!config) return 1;
  return SendOperatorRequest(config->ControlSocketPath(), request, std::cout, std::cerr);
}

std::optional<std::string> PasswordFromInput() {
  auto password = ReadPasswordLine(std::cin);
  if (!password) std::cerr << "Expected the password on the first line of standard input\n";
  return password;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"orvane-server: the Orvane testing server"};
  app.set_version_flag("--version", ServerVersion());
  app.require_subcommand(1);
  app.fallthrough();

  CommonOptions options;
  app.add_option("--db", options.database, "Database file (default orvane.db)");
  app.add_option("--config", options.configFile, "TOML settings file")->check(CLI::ExistingFile);

  int exitCode = 0;
  auto run = [&exitCode](std::function<int()> body) {
    return [&exitCode, body = std::move(body)] { exitCode = body(); };
  };

  // Both serving commands take where to listen.
  auto addListenOptions = [&options](CLI::App* command) {
    command->add_option("--bind", options.bind, "Address to listen on (default 127.0.0.1)");
    command->add_option("--port", options.port, "Port to listen on (default 1222)")
        ->check(CLI::Range(0, 65535));
  };

  CLI::App* serve = app.add_subcommand("serve", "Serve clients until SIGINT or SIGTERM");
  addListenOptions(serve);
  serve->callback(run([&] {
    auto config = LoadConfig(options);
    return config ? Serve(*config) : 1;
  }));

  CLI::App* demo = app.add_subcommand("demo", "Create the demo database when missing, then serve");
  addListenOptions(demo);
  demo->callback(run([&] {
    auto config = LoadConfig(options);
    if (!config) return 1;
    if (int code = DemoDatabase::Ensure(config->demoDir, config->database, std::cout, std::cerr))
      return code;
    return Serve(*config);
  }));

  CLI::App* group = app.add_subcommand("group", "Manage groups")->require_subcommand(1);
  std::string groupName, permissions, authorization;
  CLI::App* groupAdd = group->add_subcommand("add", "Add a group");
  groupAdd->add_option("NAME", groupName, "Group name")->required();
  groupAdd->add_option("--permissions", permissions, "Permission flags, as 1,0,0")->required();
  groupAdd->add_option("--auth", authorization, "Text describing what the group may do");
  groupAdd->callback(run([&] {
    return Administer(options, [&](AdminCommands& commands) {
      return commands.AddGroup(groupName, permissions, authorization);
    });
  }));
  group->add_subcommand("list", "List the groups")->callback(run([&] {
    return Administer(options, [](AdminCommands& commands) { return commands.ListGroups(); });
  }));

  CLI::App* user = app.add_subcommand("user", "Manage users")->require_subcommand(1);
  std::string userName, userGroup, alias;
  CLI::App* userAdd =
      user->add_subcommand("add", "Add a user; the password is the first line of standard input");
  userAdd->add_option("NAME", userName, "User name")->required();
  userAdd->add_option("--group", userGroup, "The user's group")->required();
  userAdd->add_option("--alias", alias, "Display name");
  userAdd->callback(run([&] {
    auto password = PasswordFromInput();
    if (!password) return 1;
    return Administer(options, [&](AdminCommands& commands) {
      return commands.AddUser(userName, userGroup, alias, *password);
    });
  }));
  CLI::App* userPasswd =
      user->add_subcommand("passwd", "Set a user's password from the first line of standard input");
  userPasswd->add_option("NAME", userName, "User name")->required();
  userPasswd->callback(run([&] {
    auto password = PasswordFromInput();
    if (!password) return 1;
    return Administer(options, [&](AdminCommands& commands) {
      return commands.SetPassword(userName, *password);
    });
  }));
  CLI::App* userRemove = user->add_subcommand("remove", "Remove a user");
  userRemove->add_option("NAME", userName, "User name")->required();
  userRemove->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.RemoveUser(userName); });
  }));
  user->add_subcommand("list", "List the users")->callback(run([&] {
    return Administer(options, [](AdminCommands& commands) { return commands.ListUsers(); });
  }));

  CLI::App* test = app.add_subcommand("test", "Manage tests")->require_subcommand(1);
  std::string testFile, testId;
  std::vector<std::string> testGroups;
  CLI::App* testImport = test->add_subcommand("import", "Import a test document");
  testImport->add_option("FILE", testFile, "Test document")->required();
  testImport->add_option("--id", testId, "Test identifier (default: the document's or file's)");
  testImport->add_option("--groups", testGroups, "Groups that may take it, as G1,G2")
      ->delimiter(',');
  testImport->callback(run([&] {
    return Administer(options, [&](AdminCommands& commands) {
      return commands.ImportTest(testFile, testId, testGroups);
    });
  }));

  CLI::App* score = app.add_subcommand("score", "Read the gradebook")->require_subcommand(1);
  CLI::App* scoreList = score->add_subcommand("list", "List a user's scores");
  scoreList->add_option("NAME", userName, "User name")->required();
  scoreList->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.ListScores(userName); });
  }));

  CLI::App* picture =
      app.add_subcommand("picture", "Manage question pictures")->require_subcommand(1);
  std::vector<std::string> pictureFiles;
  CLI::App* pictureImport =
      picture->add_subcommand("import", "Import picture files under their file names");
  pictureImport->add_option("FILES", pictureFiles, "Picture files")->required();
  pictureImport->callback(run([&] {
    return Administer(options, [&](AdminCommands& commands) {
      for (const std::string& file : pictureFiles) {
        if (int code = commands.ImportPicture(file)) return code;
      }
      return 0;
    });
  }));

  // Both reach the takers of a running server, never the database.
  OperatorRequest operatorRequest;
  std::string testTarget, userTarget;
  CLI::App* message = app.add_subcommand(
      "message", "Show a message to everyone taking a test, or to one user, on the running server");
  CLI::Option* messageTest =
      message->add_option("--test", testTarget, "Test identifier: everyone taking it");
  message->add_option("--user", userTarget, "User name: every client he is signed in on")
      ->excludes(messageTest);
  message->add_option("TEXT", operatorRequest.text, "The message")->required();
  message->callback(run([&] {
    if (testTarget.empty() == userTarget.empty()) {
      std::cerr << "Name either --test or --user\n";
      return 1;
    }
    if (operatorRequest.text.empty()) {
      std::cerr << "The message may not be empty\n";
      return 1;
    }
    operatorRequest.action = OperatorRequest::Action::Message;
    operatorRequest.target =
        testTarget.empty() ? OperatorRequest::Target::User : OperatorRequest::Target::Test;
    operatorRequest.name = testTarget.empty() ? userTarget : testTarget;
    return AskRunningServer(options, operatorRequest);
  }));

  CLI::App* boot = app.add_subcommand("boot", "Put a user out of the test he is taking");
  boot->add_option("--user", userTarget, "User name")->required();
  boot->add_option("--reason", operatorRequest.text, "Shown to him after the notice");
  boot->callback(run([&] {
    operatorRequest.action = OperatorRequest::Action::Boot;
    operatorRequest.target = OperatorRequest::Target::User;
    operatorRequest.name = userTarget;
    return AskRunningServer(options, operatorRequest);
  }));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  } catch (const StoreError& error) {
    std::cerr << "Database error: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
  return exitCode;
}

}  // namespace orvane::server
