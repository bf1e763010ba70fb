#pragma once

namespace orvane::server {

/// Raises this process's soft limit on open files to its hard limit, since every connection
/// holds one and the soft default (often 1,024) is far below what a server needs. Logs the
/// limit at debug level; a refusal is logged and the server goes on with the limit it has.
void RaiseOpenFileLimit();

}  // namespace orvane::server
