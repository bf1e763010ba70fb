#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// init and backup: the commands that make a database file and copy it.
void AddDatabaseCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
