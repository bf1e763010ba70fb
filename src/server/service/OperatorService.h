#pragma once

#include <string>
#include <string_view>

#include "server/service/ServerContext.h"

namespace orvane::server {

/// What the operator asks of the running server, from the control socket: a system message to
/// everyone taking a test or to one user, or booting a user from the test he is taking.
class OperatorService {
 public:
  explicit OperatorService(ServerContext& context) : m_context(context) {}

  /// Carries out one line of the control socket and returns the answer line: "ok " or
  /// "error " and what happened, for the operator to read.
  std::string Handle(std::string_view line);

 private:
  ServerContext& m_context;
};

}  // namespace orvane::server
