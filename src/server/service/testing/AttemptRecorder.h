#pragma once

#include <asio/steady_timer.hpp>
#include <memory>
#include <string>
#include <vector>

#include "server/service/clients/ClientChannel.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"

namespace orvane::server {

/// Keeps every attempt at a test on the server's disk as the client reports it: a connection
/// whose attempt changed is noted, and once a second everything noted is written through the
/// commit queue in one change, so the kept attempt is at most about a second behind the last
/// report. Each write carries the sign-in's generation: a connection whose write a newer sign-in
/// of the same user has overtaken is marked superseded, and its saves and score are refused.
class AttemptRecorder {
 public:
  /// How often the noted attempts are written.
  static constexpr std::chrono::milliseconds kWriteEvery{1000};

  explicit AttemptRecorder(ServerContext& context);
  AttemptRecorder(const AttemptRecorder&) = delete;
  AttemptRecorder& operator=(const AttemptRecorder&) = delete;

  /// Notes that the connection's attempt changed (its session's attemptChanged is set).
  void Changed(const std::shared_ptr<ClientChannel>& connection);

  /// The connection's attempt as it stands, in the given state.
  static AttemptRecord Snapshot(const SessionState& session, AttemptState state);
  /// How a write of the connection's attempt treats the one kept: a fresh attempt replaces it.
  static AttemptWriteMode ModeFor(const SessionState& session);

  /// Ends the attempt the operator booted the connection from: written as booted, and nothing
  /// more of it is taken. Call before the session forgets the test.
  void Boot(ClientChannel& connection);

 private:
  struct Pending {
    std::weak_ptr<ClientChannel> connection;
    AttemptRecord attempt;
    AttemptWriteMode mode;
  };

  void WriteChanged();
  /// Tells each connection still there what came of its write.
  static void Written(const std::vector<Pending>& pending,
                      const std::vector<AttemptWriteStatus>& statuses);

  ServerContext& m_context;
  asio::steady_timer m_timer;
  bool m_timerArmed = false;
  std::vector<std::weak_ptr<ClientChannel>> m_changed;
};

}  // namespace orvane::server
