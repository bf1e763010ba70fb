#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// user add, passwd, remove, list, edit and import, on the database. Returns `user`, which
/// the running server's user unlock joins.
CLI::App& AddUserCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
