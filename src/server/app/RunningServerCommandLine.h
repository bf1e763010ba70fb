#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// message, boot and user unlock: the commands that ask the server running on the configured
/// database, through its control socket, and never open the database themselves. Unlock joins
/// the other commands of `user`.
void AddRunningServerCommands(CLI::App& app, CLI::App& user, CommandContext& context);

}  // namespace orvane::server
