#pragma once

#include <CLI/CLI.hpp>

#include "server/app/CommandContext.h"

namespace orvane::server {

/// picture import, list and remove: the pictures test documents show.
void AddPictureCommands(CLI::App& app, CommandContext& context);

}  // namespace orvane::server
