#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// score list, export and remove: the gradebook.
void AddScoreCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
