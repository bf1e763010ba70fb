#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// serve and demo: the commands that run the server.
void AddServeCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
