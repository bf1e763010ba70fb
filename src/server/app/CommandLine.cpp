/*
 * Builds the orvane-server command tree, parses argv so that the chosen subcommand's callback
 * runs, and returns the exit code that callback left in the context. Parse errors, database errors
 * and other exceptions are turned into exit codes here.
 */
#include "server/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "server/app/CommandContext.h"
#include "server/app/DatabaseCommandLine.h"
#include "server/app/GroupCommandLine.h"
#include "server/app/PictureCommandLine.h"
#include "server/app/RunningServerCommandLine.h"
#include "server/app/ScoreCommandLine.h"
#include "server/app/ServeCommandLine.h"
#include "server/app/TestCommandLine.h"
#include "server/app/UnknownCommand.h"
#include "server/app/UserCommandLine.h"
#include "server/store/Store.h"
#include "server/util/ServerVersion.h"

namespace orvane::server {

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"orvane-server: the Orvane testing server"};
  app.set_version_flag("--version", std::string("orvane-server ") + ServerVersion());
  app.require_subcommand(1);
  // Lets a subcommand pass on options it does not know to its parent, so shared options may follow
  // the command.
  app.fallthrough();

  // In the order --help lists them.
  CommandContext context;
  AddDatabaseCommands(app, context);
  AddServeCommands(app, context);
  AddGroupCommands(app, context);
  CLI::App& user = AddUserCommands(app, context);
  AddTestCommands(app, context);
  AddScoreCommands(app, context);
  AddPictureCommands(app, context);
  AddRunningServerCommands(app, user, context);
  // This comes after every command is added so that the recursion gives them all --db and
  // --config.
  context.AddCommonOptions(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A mistyped command gets its own message and the usage exit code.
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
  return context.exitCode;
}

}  // namespace orvane::server
