#pragma once

#include <string>

#include "server/config/ServerConfig.h"

namespace orvane::server {

/// Whether the server can write what it must write while it serves: its SQLite database (the
/// file and its folder, where the journal files go), the folder of its control socket and its
/// log file. Empty when it can; else what is wrong and what to run, as a `chown` to the user
/// the server runs as, or `init` run as that user.
std::string CheckServingFiles(const ServerConfig& config);

}  // namespace orvane::server
