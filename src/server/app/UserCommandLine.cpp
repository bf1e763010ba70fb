/*
 * Registers the user subcommands on a CLI11 app. Each Add function binds the command's options to
 * a heap-held struct, which it shares with the command's callback. The callback, wrapped by
 * context.Run, passes the parsed values to AdminCommands through context.Administer. The add and
 * passwd commands first read the password from standard input and end with kExitFailure when none
 * comes. The remove and list commands come from shared helpers that take AdminCommands member
 * pointers.
 */
#include "server/app/UserCommandLine.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "server/app/AdminCommandLine.h"
#include "server/app/PasswordInput.h"

namespace orvane::server {
namespace {

// A password never comes from the command line, where other users of the machine could read
// it: it is the first line of standard input.
std::optional<std::string> PasswordFromInput() {
  auto password = ReadPasswordLine(STDIN_FILENO);
  if (!password) std::cerr << "Expected the password on the first line of standard input\n";
  // An empty result here is what makes both callers return kExitFailure before any administration
  // starts.
  return password;
}

void AddUserAdd(CLI::App& user, CommandContext& context) {
  struct Given {
    std::string name, group, alias;
  };
  // CLI11 writes the parsed values through references to these fields after AddUserAdd has
  // returned. The lambda's copy of the shared_ptr keeps the struct alive until the callback has
  // used it.
  auto given = std::make_shared<Given>();
  CLI::App* add =
      user.add_subcommand("add", "Add a user; the password is the first line of standard input");
  add->add_option("NAME", given->name, "User name")->required();
  add->add_option("--group", given->group, "The user's group")->required();
  add->add_option("--alias", given->alias, "Display name");
  // `context` is captured by reference, so it must outlive the parse and every callback it
  // triggers.
  add->callback(context.Run([&context, given] {
    // The password is read only in the callback, which runs after the command's arguments parsed,
    // so standard input is not read when NAME or --group is missing.
    auto password = PasswordFromInput();
    if (!password) return kExitFailure;
    return context.Administer([&](AdminCommands& commands) {
      return commands.AddUser(given->name, given->group, given->alias, *password);
    });
  }));
}

void AddUserPasswd(CLI::App& user, CommandContext& context) {
  // This is the same shared lifetime as in user add, held by a single string because passwd takes
  // only the name.
  auto name = std::make_shared<std::string>();
  CLI::App* passwd =
      user.add_subcommand("passwd", "Set a user's password from the first line of standard input");
  passwd->add_option("NAME", *name, "User name")->required();
  passwd->callback(context.Run([&context, name] {
    auto password = PasswordFromInput();
    if (!password) return kExitFailure;
    return context.Administer(
        [&](AdminCommands& commands) { return commands.SetPassword(*name, *password); });
  }));
}

void AddUserEdit(CLI::App& user, CommandContext& context) {
  struct Given {
    std::string name;
    // An option that is not given stays nullopt rather than becoming an empty text, so EditUser
    // receives which of the two were asked for.
    std::optional<std::string> alias, group;
  };
  auto given = std::make_shared<Given>();
  CLI::App* edit = user.add_subcommand("edit", "Change a user's display name or group");
  edit->add_option("NAME", given->name, "User name")->required();
  edit->add_option("--alias", given->alias, "New display name");
  edit->add_option("--group", given->group, "New group");
  edit->callback(context.Run([&context, given] {
    return context.Administer([&](AdminCommands& commands) {
      return commands.EditUser(given->name, given->alias, given->group);
    });
  }));
}

void AddUserImport(CLI::App& user, CommandContext& context) {
  struct Given {
    std::string classList, passwordsFile;
    // This starts false, so without --dry-run the import is real.
    bool dryRun = false;
  };
  auto given = std::make_shared<Given>();
  CLI::App* import = user.add_subcommand(
      "import", "Add the users of a class list: CSV with the header name,alias,group,password");
  import->add_option("FILE", given->classList, "The class list")->required();
  import->add_option("--passwords", given->passwordsFile,
                     "New file for the generated passwords of lines without one (mode 0600)");
  import->add_flag("--dry-run", given->dryRun, "Check and report every line; add nobody");
  import->callback(context.Run([&context, given] {
    return context.Administer([&](AdminCommands& commands) {
      return commands.ImportUsers(given->classList, given->passwordsFile, given->dryRun);
});
}  // namespace
));
}  // namespace orvane::server

}  // namespace

CLI::App& AddUserCommands(CLI::App& app, CommandContext& context) {
  // With require_subcommand(1), "user" alone or followed by two subcommands is refused at parse
  // time.
  CLI::App* user = app.add_subcommand("user", "Manage users")->require_subcommand(1);
  AddUserAdd(*user, context);
  AddUserPasswd(*user, context);
  // Remove and list share their option and callback wiring with other command groups; only the
  // description and the AdminCommands member differ.
  AddRemoveCommand(*user, context, "Remove a user", "NAME", "User name",
                   &AdminCommands::RemoveUser);
  AddListCommand(*user, context, "List the users", &AdminCommands::ListUsers);
  AddUserEdit(*user, context);
  AddUserImport(*user, context);
  // The user command is handed back so the caller can hang further subcommands on it.
  return *user;
}

}  // namespace orvane::server
