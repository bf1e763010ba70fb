#pragma once

#include <string>
#include <vector>

#include "server/config/ServerConfig.h"

namespace orvane::server {

/// What a reload of the settings did: the keys it changed in the running server, and the keys
/// whose new value waits for a restart.
struct ConfigReload {
  std::vector<std::string> reloaded;
  std::vector<std::string> needRestart;
};

/// Takes from `read` (the settings file read again) every value a running server can change
/// without a restart: the log level, registration, the limits of connections, chat and the
/// gradebook, password rules and costs. What it must not change while serving (where it
/// listens, its database and control socket, TLS, identity sign-in, the hashing pool, the
/// failed-login policy, the log file) stays, and is named in `needRestart` when it differs.
ConfigReload ReloadConfig(ServerConfig& running, const ServerConfig& read);

}  // namespace orvane::server
