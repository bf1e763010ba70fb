#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "server/app/AdminCommands.h"
#include "server/app/CommandContext.h"

namespace orvane::server {

// The list and remove commands of groups, users, tests, scores and pictures differ only in
// what they say and which admin command they run.

/// `list`, which runs `list` on the database.
void AddListCommand(CLI::App& parent, CommandContext& context, const std::string& description,
                    int (AdminCommands::*list)());

/// `remove NAME`, which runs `remove` on the database with the one name or identifier given;
/// `argument` and `argumentHelp` say what that is.
void AddRemoveCommand(CLI::App& parent, CommandContext& context, const std::string& description,
                      const std::string& argument, const std::string& argumentHelp,
                      int (AdminCommands::*remove)(const std::string&));

}  // namespace orvane::server
