#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// group add, list and remove.
void AddGroupCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
