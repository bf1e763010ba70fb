/*
 * Attaches the group subcommand with add, list and remove beneath it; require_subcommand(1) makes
 * a bare "group" a usage error. list and remove reuse the shared helpers, given pointers to
 * AdminCommands members, while add collects its three values itself.
 */
#include "server/app/GroupCommandLine.h"

#include <memory>
#include <string>

#include "server/app/AdminCommandLine.h"

namespace orvane::server {
namespace {

void AddGroupAdd(CLI::App& group, CommandContext& context) {
  struct Given {
    std::string name, permissions, authorization;
  };
  // The parsed values live in a shared struct that the deferred callback keeps alive through its
  // own copy of the pointer.
  auto given = std::make_shared<Given>();
  CLI::App* add = group.add_subcommand("add", "Add a group");
  add->add_option("NAME", given->name, "Group name")->required();
  add->add_option("--permissions", given->permissions, "Permission flags, as 1,0,0")->required();
  // --auth is optional, so when it is not given the authorization reaches AddGroup as an empty
  // string.
  add->add_option("--auth", given->authorization, "Text describing what the group may do");
  add->callback(context.Run([&context, given] {
    return context.Administer([&](AdminCommands& commands) {
      return commands.AddGroup(given->name, given->permissions, given->authorization);
    });
  }));
}

}  // namespace

void AddGroupCommands(CLI::App& app, CommandContext& context) {
  CLI::App* group = app.add_subcommand("group", "Manage groups")->require_subcommand(1);
  AddGroupAdd(*group, context);
  AddListCommand(*group, context, "List the groups", &AdminCommands::ListGroups);
  AddRemoveCommand(*group, context, "Remove a group nobody is in", "NAME", "Group name",
                   &AdminCommands::RemoveGroup);
}

}  // namespace orvane::server
