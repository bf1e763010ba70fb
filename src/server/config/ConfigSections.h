#pragma once

#include <string>

#include "server/config/ConfigKeys.h"
#include "server/config/ServerConfig.h"

namespace orvane::server {

// The parts of the settings file, each the keys it knows and the settings they set. Most are
// top-level keys, grouped here by what they are for; [store] and [tls] are tables of their own.

/// Where the server listens, keeps its data and logs.
ConfigKeys ServerKeys(ServerConfig& config);
/// Who may sign in and how: identity sign-in, registration, passwords and failed logins.
ConfigKeys SignInKeys(ServerConfig& config);
/// What one connection and all of them together may hold.
ConfigKeys ConnectionKeys(ServerConfig& config);
/// How much of the gradebook one request may reach.
ConfigKeys GradebookKeys(ServerConfig& config);
/// The chat's limits.
ConfigKeys ChatKeys(ServerConfig& config);
/// The [store] table: the shared database, when the data is not kept in the SQLite file.
ConfigKeys StoreKeys(std::string& url);
/// The [tls] table: the certificate the client port speaks TLS with.
ConfigKeys TlsKeys(TlsSettings& tls);

}  // namespace orvane::server
