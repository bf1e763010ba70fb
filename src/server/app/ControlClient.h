#pragma once

#include <ostream>
#include <string>

#include "server/service/admin/OperatorRequest.h"

namespace orvane::server {

/// Sends one request to the running server's control socket and prints its answer to `out`,
/// or what went wrong to `error`. Returns the process exit code: 0 when the server did it, 1
/// otherwise (no server running, nobody to reach, no answer within a few seconds).
int SendOperatorRequest(const std::string& socketPath, const OperatorRequest& request,
                        std::ostream& out, std::ostream& error);

}  // namespace orvane::server
