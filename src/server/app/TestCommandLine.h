#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// test import, preview, check, list, remove, grant and revoke.
void AddTestCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
