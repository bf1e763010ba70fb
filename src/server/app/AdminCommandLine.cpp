/*
 * Adds list and remove subcommands that run an AdminCommands member, chosen by pointer, through
 * the context's Administer.
 */
#include "server/app/AdminCommandLine.h"

#include <memory>

namespace orvane::server {

void AddListCommand(CLI::App& parent, CommandContext& context, const std::string& description,
                    int (AdminCommands::*list)()) {
  parent.add_subcommand("list", description)->callback(context.Run([&context, list] {
    return context.Administer([list](AdminCommands& commands) { return (commands.*list)(); });
  }));
}

void AddRemoveCommand(CLI::App& parent, CommandContext& context, const std::string& description,
                      const std::string& argument, const std::string& argumentHelp,
                      int (AdminCommands::*remove)(const std::string&)) {
  CLI::App* command = parent.add_subcommand("remove", description);
  // Held by shared pointer so the string outlives this function: CLI11 parses the argument into it
  // before the callback reads it.
  auto name = std::make_shared<std::string>();
  command->add_option(argument, *name, argumentHelp)->required();
  command->callback(context.Run([&context, remove, name] {
    return context.Administer([&](AdminCommands& commands) { return (commands.*remove)(*name); });
  }));
}

}  // namespace orvane::server
