#include "server/app/CommandLine.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <system_error>

#include "server/Server.h"
#include "server/app/AdminCommands.h"
#include "server/app/ControlClient.h"
#include "server/app/DemoDatabase.h"
#include "server/app/FreshDatabase.h"
#include "server/app/NearestName.h"
#include "server/app/OpenFileLimit.h"
#include "server/app/PasswordInput.h"
#include "server/app/ServerLog.h"
#include "server/app/TestCheckCommand.h"
#include "server/store/OpenStore.h"
#include "server/store/SqliteStore.h"
#include "server/util/ServerVersion.h"

namespace orvane::server {
namespace {

// What the options shared by every subcommand hold once parsed.
struct CommonOptions {
  std::string database;
  std::string configFile;
  std::string bind;
  int port = -1;
  std::string logLevel;
};

// Exit codes, the same for every command.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Defaults, then the config file, then the options given on the command line.
std::optional<ServerConfig> LoadConfig(const CommonOptions& options) {
  ServerConfig config;
  if (!options.configFile.empty()) {
    if (!std::ifstream(options.configFile)) {
      std::cerr << "Cannot read " << options.configFile << ": " << std::strerror(errno) << "\n";
      return std::nullopt;
    }
    if (std::string error = config.ReadFile(options.configFile); !error.empty()) {
      std::cerr << error << "\n";
      return std::nullopt;
    }
  }
  if (!options.database.empty()) config.database = options.database;
  if (!options.bind.empty()) config.bind = options.bind;
  if (options.port >= 0) config.port = static_cast<std::uint16_t>(options.port);
  if (!options.logLevel.empty()) config.logLevel = options.logLevel;
  return config;
}

// Only init and demo create a database: anywhere else a missing file is a mistyped --db, and
// quietly starting an empty one would serve or change the wrong thing.
bool DatabaseExists(const ServerConfig& config) {
  // A shared database is made by its own administrator; the server creates only the tables.
  if (config.Storage().Shared() || config.database == ":memory:") return true;
  std::error_code error;
  if (std::filesystem::is_regular_file(config.database, error)) return true;
  std::cerr << "There is no database " << config.database
            << (error ? ": " + error.message() : std::string())
            << "; create one with 'orvane-server init --db " << config.database
            << "', or name the right one with --db\n";
  return false;
}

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

// Runs an admin command on the configured database.
int Administer(const CommonOptions& options, const std::function<int(AdminCommands&)>& command) {
  auto config = LoadConfig(options);
  if (!config) return kExitFailure;
  if (!DatabaseExists(*config)) return kExitFailure;
  const std::unique_ptr<Store> store = OpenStore(config->Storage());
  AdminCommands commands(*store, std::cout, std::cerr, config->passwordCost);
  return command(commands);
}

// Copies the configured database to a new file, safely while a server is writing to it.
int BackUp(const CommonOptions& options, const std::string& target) {
  auto config = LoadConfig(options);
  if (!config) return kExitFailure;
  if (config->Storage().Shared()) {
    std::cerr << "A PostgreSQL database is backed up by its own tools: pg_dump, as the "
                 "operator guide shows\n";
    return kExitFailure;
  }
  if (!DatabaseExists(*config)) return kExitFailure;
  SqliteStore store(config->database);
  store.BackUpTo(target);
  std::cout << "Backed up " << config->database << " to " << target << "\n";
  return 0;
}

// Asks the server running on the configured database, through its control socket.
int AskRunningServer(const CommonOptions& options, const OperatorRequest& request) {
  auto config = LoadConfig(options);
  if (!config) return 1;
  return SendOperatorRequest(config->ControlSocketPath(), request, std::cout, std::cerr);
}

// Gives each command below `parent` what `add` adds.
void AddToEveryCommand(CLI::App& parent, const std::function<void(CLI::App*)>& add) {
  for (CLI::App* command : parent.get_subcommands({})) {
    add(command);
    AddToEveryCommand(*command, add);
  }
}

// When the parse stopped at a word that names no command, what to tell the operator.
std::optional<std::string> UnknownCommand(CLI::App& app) {
  CLI::App* deepest = &app;
  for (auto parsed = deepest->get_subcommands(); !parsed.empty();
       parsed = deepest->get_subcommands())
    deepest = parsed.front();
  if (deepest->get_subcommands({}).empty()) return std::nullopt;
  // With fallthrough a word the command does not know may be left to its parent.
  std::vector<std::string> rest = deepest->remaining();
  if (rest.empty()) rest = app.remaining();
  if (rest.empty() || rest.front().empty() || rest.front().front() == '-') return std::nullopt;
  std::vector<std::string> names;
  for (CLI::App* command : deepest->get_subcommands({})) names.push_back(command->get_name());
  std::string where = deepest == &app ? "" : deepest->get_name() + " ";
  std::string text = "Unknown command '" + where + rest.front() + "'";
  if (auto nearest = NearestName(rest.front(), names))
    return text + "; did you mean '" + where + *nearest + "'? See --help.";
  return text + ". See --help.";
}

std::optional<std::string> PasswordFromInput() {
  auto password = ReadPasswordLine(STDIN_FILENO);
  if (!password) std::cerr << "Expected the password on the first line of standard input\n";
  return password;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"orvane-server: the Orvane testing server"};
  app.set_version_flag("--version", std::string("orvane-server ") + ServerVersion());
  app.require_subcommand(1);
  app.fallthrough();

  CommonOptions options;
  // Given to every command too, so that each one's help shows them and they may follow it.
  auto addCommonOptions = [&options](CLI::App* command) {
    command->add_option("--db", options.database, "Database file (default orvane.db)");
    command->add_option("--config", options.configFile, "TOML settings file");
  };
  addCommonOptions(&app);

  int exitCode = 0;
  auto run = [&exitCode](std::function<int()> body) {
    return [&exitCode, body = std::move(body)] { exitCode = body(); };
  };

  // Both serving commands take where to listen.
  auto addListenOptions = [&options](CLI::App* command) {
    command->add_option("--bind", options.bind, "Address to listen on (default 127.0.0.1)");
    command->add_option("--port", options.port, "Port to listen on (default 1222)")
        ->check(CLI::Range(0, 65535));
    command
        ->add_option("--log-level", options.logLevel,
                     "trace, debug, info (the default), warn, error, critical or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  };

  CLI::App* init = app.add_subcommand(
      "init", "Create a new, empty database with the built-in accounts Admin and Default");
  init->callback(run([&] {
    auto config = LoadConfig(options);
    return config ? FreshDatabase::Create(config->Storage(), std::cout, std::cerr) : kExitFailure;
  }));

  CLI::App* backup = app.add_subcommand(
      "backup", "Copy the database to a new file; safe while the server is serving");
  std::string backupFile;
  backup->add_option("FILE", backupFile, "The new file")->required();
  backup->callback(run([&] { return BackUp(options, backupFile); }));

  CLI::App* serve = app.add_subcommand("serve", "Serve clients until SIGINT, SIGTERM or SIGHUP");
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
    if (config->Storage().Shared()) {
      std::cerr << "The demo keeps its own SQLite file; leave [store] out of its config file\n";
      return 1;
    }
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
  CLI::App* groupRemove = group->add_subcommand("remove", "Remove a group nobody is in");
  groupRemove->add_option("NAME", groupName, "Group name")->required();
  groupRemove->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.RemoveGroup(groupName); });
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
  CLI::App* userEdit = user->add_subcommand("edit", "Change a user's display name or group");
  std::optional<std::string> newAlias, newGroup;
  userEdit->add_option("NAME", userName, "User name")->required();
  userEdit->add_option("--alias", newAlias, "New display name");
  userEdit->add_option("--group", newGroup, "New group");
  userEdit->callback(run([&] {
    return Administer(options, [&](AdminCommands& commands) {
      return commands.EditUser(userName, newAlias, newGroup);
    });
  }));
  CLI::App* userImport = user->add_subcommand(
      "import", "Add the users of a class list: CSV with the header name,alias,group,password");
  std::string classList, passwordsFile;
  bool dryRun = false;
  userImport->add_option("FILE", classList, "The class list")->required();
  userImport->add_option("--passwords", passwordsFile,
                         "New file for the generated passwords of lines without one (mode 0600)");
  userImport->add_flag("--dry-run", dryRun, "Check and report every line; add nobody");
  userImport->callback(run([&] {
    return Administer(options, [&](AdminCommands& commands) {
      return commands.ImportUsers(classList, passwordsFile, dryRun);
    });
  }));

  CLI::App* test = app.add_subcommand("test", "Manage tests")->require_subcommand(1);
  std::string testFile, testId;
  std::vector<std::string> testGroups;
  bool forceImport = false;
  auto addImportOptions = [&](CLI::App* command) {
    command->add_option("FILE", testFile, "Test document")->required();
    command->add_option("--id", testId, "Test identifier (default: the document's or file's)");
    command->add_option("--groups", testGroups, "Groups that may take it, as G1,G2")
        ->delimiter(',');
    command->add_flag("--force", forceImport, "Import it even when the check finds errors");
  };
  auto importTest = [&](bool preview) {
    return Administer(options, [&](AdminCommands& commands) {
      return commands.ImportTest(testFile, {testId, testGroups, forceImport, preview});
    });
  };
  CLI::App* testImport = test->add_subcommand("import", "Import a test document");
  addImportOptions(testImport);
  bool previewImport = false;
  testImport->add_flag("--preview", previewImport,
                       "Import it to try out: no scores are kept and it is never withdrawn");
  testImport->callback(run([&] { return importTest(previewImport); }));
  CLI::App* testPreview = test->add_subcommand(
      "preview",
      "Import a test to try before the exam, for the administrators' groups unless --groups: "
      "no scores are kept and it is never withdrawn");
  addImportOptions(testPreview);
  testPreview->callback(run([&] { return importTest(true); }));
  std::vector<std::string> filesToCheck;
  CLI::App* testCheck = test->add_subcommand(
      "check", "Check test documents before an exam; with --db, their pictures too");
  testCheck->add_option("FILE", filesToCheck, "Test documents")->required();
  testCheck->callback(run([&] {
    // Without a database named, a teacher can check a document on any machine.
    if (options.database.empty() && options.configFile.empty()) {
      return CheckTestFiles(filesToCheck, nullptr, std::cout, std::cerr);
    }
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.CheckTests(filesToCheck); });
  }));

  test->add_subcommand("list", "List the tests")->callback(run([&] {
    return Administer(options, [](AdminCommands& commands) { return commands.ListTests(); });
  }));
  CLI::App* testRemove = test->add_subcommand("remove", "Remove a test; its scores stay");
  std::string testToChange;
  testRemove->add_option("ID", testToChange, "Test identifier")->required();
  testRemove->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.RemoveTest(testToChange); });
  }));
  // Grant and revoke name the test and exactly one group or user.
  std::string grantGroup, grantUser;
  auto addGrantee = [&](CLI::App* command) {
    command->add_option("ID", testToChange, "Test identifier")->required();
    CLI::Option* byGroup = command->add_option("--group", grantGroup, "Group name");
    CLI::Option* byUser = command->add_option("--user", grantUser, "User name");
    byGroup->excludes(byUser);
  };
  // The options shared by every command count as options too, so "exactly one" is checked here.
  auto nameOne = [](const std::vector<const std::string*>& given, const char* what) {
    const auto count = std::count_if(given.begin(), given.end(),
                                     [](const std::string* value) { return !value->empty(); });
    if (count != 1) std::cerr << "Name exactly one of " << what << "\n";
    return count == 1;
  };
  CLI::App* testGrant = test->add_subcommand(
      "grant", "Let a group take a test, or one user (again, after a once-only test)");
  addGrantee(testGrant);
  testGrant->callback(run([&] {
    if (!nameOne({&grantGroup, &grantUser}, "--group and --user")) return kExitUsage;
    return Administer(options, [&](AdminCommands& commands) {
      return commands.GrantTest(testToChange, grantGroup, grantUser);
    });
  }));
  CLI::App* testRevoke =
      test->add_subcommand("revoke", "Take a test from a group, or from one user");
  addGrantee(testRevoke);
  testRevoke->callback(run([&] {
    if (!nameOne({&grantGroup, &grantUser}, "--group and --user")) return kExitUsage;
    return Administer(options, [&](AdminCommands& commands) {
      return commands.RevokeTest(testToChange, grantGroup, grantUser);
    });
  }));

  CLI::App* score = app.add_subcommand("score", "Read the gradebook")->require_subcommand(1);
  CLI::App* scoreList = score->add_subcommand(
      "list", "List the scores of a user, a test (--test) or a group (--group)");
  std::string scoreTest, scoreGroup;
  CLI::Option* scoreOfUser = scoreList->add_option("NAME", userName, "User name");
  CLI::Option* scoreOfTest = scoreList->add_option("--test", scoreTest, "Test identifier");
  CLI::Option* scoreOfGroup = scoreList->add_option("--group", scoreGroup, "Group name");
  bool numbered = false;
  scoreList->add_flag("--numbered", numbered,
                      "A user's list with entry number, time and user first, as --test and "
                      "--group always have");
  scoreOfUser->excludes(scoreOfTest)->excludes(scoreOfGroup);
  scoreOfTest->excludes(scoreOfGroup);
  scoreList->callback(run([&] {
    if (!nameOne({&userName, &scoreTest, &scoreGroup}, "NAME, --test and --group"))
      return kExitUsage;
    return Administer(options, [&](AdminCommands& commands) {
      if (!scoreTest.empty()) return commands.ListScoresOfTest(scoreTest);
      if (!scoreGroup.empty()) return commands.ListScoresOfGroup(scoreGroup);
      return commands.ListScores(userName, numbered);
    });
  }));
  CLI::App* scoreExport =
      score->add_subcommand("export", "Write the whole gradebook to a new CSV file");
  std::string scoreCsv;
  scoreExport->add_option("--csv", scoreCsv, "The new file")->required();
  scoreExport->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.ExportScores(scoreCsv); });
  }));
  CLI::App* scoreRemove = score->add_subcommand("remove", "Remove one gradebook entry");
  std::string scoreId;
  scoreRemove->add_option("ID", scoreId, "Its number, the first column of score list")->required();
  scoreRemove->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.RemoveScore(scoreId); });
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
  picture->add_subcommand("list", "List the pictures and their sizes")->callback(run([&] {
    return Administer(options, [](AdminCommands& commands) { return commands.ListPictures(); });
  }));
  CLI::App* pictureRemove = picture->add_subcommand("remove", "Remove a picture");
  std::string pictureName;
  pictureRemove->add_option("NAME", pictureName, "Picture name")->required();
  pictureRemove->callback(run([&] {
    return Administer(options,
                      [&](AdminCommands& commands) { return commands.RemovePicture(pictureName); });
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

  CLI::App* unlock = user->add_subcommand(
      "unlock", "Let a user locked out by failed logins sign in again, on the running server");
  unlock->add_option("NAME", userTarget, "User name")->required();
  unlock->callback(run([&] {
    operatorRequest.action = OperatorRequest::Action::Unlock;
    operatorRequest.target = OperatorRequest::Target::User;
    operatorRequest.name = userTarget;
    return AskRunningServer(options, operatorRequest);
  }));

  AddToEveryCommand(app, addCommonOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (std::optional<std::string> unknown = UnknownCommand(app)) {
      std::cerr << *unknown << "\n";
      return kExitUsage;
    }
    // Help and --version end the parse too, successfully.
    return app.exit(error) == 0 ? 0 : kExitUsage;
  } catch (const StoreError& error) {
    std::cerr << "Database error: " << error.what() << "\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return kExitFailure;
  }
  return exitCode;
}

}  // namespace orvane::server
