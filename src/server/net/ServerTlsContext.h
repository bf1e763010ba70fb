#pragma once

#include <asio/ssl/context.hpp>

#include "server/config/ServerConfig.h"

namespace orvane::server {

/// The TLS setup the client port serves with: TLS 1.2 or later, the configured certificate
/// chain and its key. Throws std::runtime_error naming the file when a file is missing or
/// unreadable, holds no certificate or key, or the key does not belong to the certificate. The
/// messages never hold anything read from the key.
asio::ssl::context MakeServerTlsContext(const TlsSettings& settings);

}  // namespace orvane::server
