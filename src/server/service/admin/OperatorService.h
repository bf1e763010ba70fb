#pragma once

#include <string>
#include <string_view>

#include "server/service/admin/OperatorRequest.h"
#include "server/service/cluster/Cluster.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/service/testing/AttemptRecorder.h"

namespace orvane::server {

/// What the operator asks of the running server, from the control socket: a system message to
/// everyone taking a test or to one user, or booting a user from the test he is taking. It
/// reaches the clients of every server process on the database: the request is relayed, and
/// each process carries it out for its own clients. The line comes from `orvane-server
/// message` or `boot` (ControlClient), through the ControlListener, and reaches the clients as
/// `kSysMessageCommand` or `kBootFromTestCommand`.
class OperatorService {
 public:
  OperatorService(ServerContext& context, Cluster& cluster, AttemptRecorder& attempts);

  /// Carries out one line of the control socket and returns the answer line: "ok " or
  /// "error " and what happened, for the operator to read.
  std::string Handle(std::string_view line);

 private:
  /// The clients of every process the request is for.
  ClusterClients::Clients Addressees(const OperatorRequest& request) const;
  void Heard(const RelayTopics::Fields& fields);

  ServerContext& m_context;
  Cluster& m_cluster;
  AttemptRecorder& m_attempts;
};

}  // namespace orvane::server
