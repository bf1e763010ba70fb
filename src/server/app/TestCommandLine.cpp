/*
 * Registers the `test` command and its subcommands with CLI11. Each subcommand keeps its parsed
 * values in a shared_ptr that its callback captures, because CLI11 fills them and runs the
 * callback only after these registering functions have returned. Every callback is wrapped in
 * `context.Run`, and most hand the work to `AdminCommands` through `context.Administer`. `import`
 * and `preview` share one builder, and `grant` and `revoke` share another that takes the member
 * function to call.
 */
#include "server/app/TestCommandLine.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "server/app/AdminCommandLine.h"
#include "server/app/TestCheckCommand.h"

namespace orvane::server {
namespace {

// What import and preview are given.
struct ImportGiven {
  std::string file, id;
  std::vector<std::string> groups;
  bool force = false;
  bool preview = false;
  bool dryRun = false;
};

// Import and preview take the same document and options; `import --preview` is `preview`.
void AddImportCommand(CLI::App& test, CommandContext& context, const std::string& name,
                      const std::string& description, bool preview) {
  // The options are bound to this object's fields by reference. The shared_ptr, copied into the
  // callback, keeps them alive after this function returns.
  auto given = std::make_shared<ImportGiven>();
  // Set before the options, so for `preview` the value stays true; for `import` it starts false
  // and only `--preview` turns it on.
  given->preview = preview;
  CLI::App* command = test.add_subcommand(name, description);
  command->add_option("FILE", given->file, "Test document")->required();
  command->add_option("--id", given->id, "Test identifier (default: the document's or file's)");
  command->add_option("--groups", given->groups, "Groups that may take it, as G1,G2")
      ->delimiter(',');
  command->add_flag("--force", given->force, "Import it even when the check finds errors");
  command->add_flag("--dry-run", given->dryRun,
                    "Show the document it would import (another system's file converted) and "
                    "store nothing");
  // `preview` gets no `--preview` flag, since its value is already true.
  if (!preview) {
    command->add_flag("--preview", given->preview,
                      "Import it to try out: no scores are kept and it is never withdrawn");
  }
  command->callback(context.Run([&context, given] {
    return context.Administer([&](AdminCommands& commands) {
      return commands.ImportTest(
          given->file, {given->id, given->groups, given->force, given->preview, given->dryRun});
    });
  }));
}

void AddTestCheck(CLI::App& test, CommandContext& context) {
  auto files = std::make_shared<std::vector<std::string>>();
  // Held in a shared_ptr for the same reason as the import options: the flag is written during
  // parsing, after this function has returned.
  auto dryRun = std::make_shared<bool>(false);
  CLI::App* check = test.add_subcommand(
      "check",
      "Check test documents, or GIFT, Moodle XML and QTI 2.1 files, before an exam; with --db, "
      "their pictures too");
  check->add_option("FILE", *files, "Test documents or other systems' question files")->required();
  check->add_flag("--dry-run", *dryRun, "Show the document each file becomes");
  check->callback(context.Run([&context, files, dryRun] {
    // Without a database named, a teacher can check a document on any machine.
    if (context.options.database.empty() && context.options.configFile.empty()) {
      // A null picture set leaves pictures unchecked, since there is no store to list them from.
      return CheckTestFiles(*files, nullptr, std::cout, std::cerr, *dryRun);
    }
    return context.Administer(
        [&](AdminCommands& commands) { return commands.CheckTests(*files, *dryRun); });
  }));
}

// Grant and revoke name the test and exactly one group or user.
void AddGrantCommand(CLI::App& test, CommandContext& context, const std::string& name,
                     const std::string& description,
                     int (AdminCommands::*change)(const std::string&, const std::string&,
                                                  const std::string&)) {
  struct Given {
    std::string id, group, user;
  };
  auto given = std::make_shared<Given>();
  CLI::App* command = test.add_subcommand(name, description);
  command->add_option("ID", given->id, "Test identifier")->required();
  CLI::Option* byGroup = command->add_option("--group", given->group, "Group name");
  CLI::Option* byUser = command->add_option("--user", given->user, "User name");
  // CLI11 rejects `--group` and `--user` given together at parse time. The callback's
  // `NamesExactlyOne` check returns `kExitUsage` for the remaining case.
  byGroup->excludes(byUser);
  command->callback(context.Run([&context, change, given] {
    if (!NamesExactlyOne({&given->group, &given->user}, "--group and --user")) return kExitUsage;
    return context.Administer([&](AdminCommands& commands) {
      // Both grant and revoke go through the member pointer with the same three arguments; the
      // option that was not given is passed as an empty string.
      return (commands.*change)(given->id, given->group, given->user);
    });
  }));
}

}  // namespace

void AddTestCommands(CLI::App& app, CommandContext& context) {
  // With `require_subcommand(1)`, `test` alone or with two subcommands is a usage error.
  CLI::App* test = app.add_subcommand("test", "Manage tests")->require_subcommand(1);
  AddImportCommand(*test, context, "import", "Import a test document", false);
  AddImportCommand(*test, context, "preview",
                   "Import a test to try before the exam, for the administrators' groups unless "
                   "--groups: no scores are kept and it is never withdrawn",
                   true);
  AddTestCheck(*test, context);
  AddListCommand(*test, context, "List the tests", &AdminCommands::ListTests);
  AddRemoveCommand(*test, context, "Remove a test; its scores stay", "ID", "Test identifier",
                   &AdminCommands::RemoveTest);
  AddGrantCommand(*test, context, "grant",
                  "Let a group take a test, or one user (again, after a once-only test)",
                  &AdminCommands::GrantTest);
  AddGrantCommand(*test, context, "revoke", "Take a test from a group, or from one user",
                  &AdminCommands::RevokeTest);
}

}  // namespace orvane::server
