#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace orvane::server {

/// When the parse of `app` stopped at a word that names no command, what to tell the operator:
/// the word, and the command nearest to it when one is near.
std::optional<std::string> UnknownCommand(CLI::App& app);

}  // namespace orvane::server
