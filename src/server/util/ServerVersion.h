#pragma once

namespace orvane::server {

/// The server's version as major.minor.revision.
const char* ServerVersion();

}  // namespace orvane::server
