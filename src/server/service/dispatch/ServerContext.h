#pragma once

#include <asio/io_context.hpp>

#include "server/config/ServerConfig.h"
#include "server/relay/ClusterRelay.h"
#include "server/security/HashingPool.h"
#include "server/security/LoginThrottle.h"
#include "server/service/clients/ActivityNotifier.h"
#include "server/service/clients/ClientDirectory.h"
#include "server/store/StoreQueue.h"

namespace orvane::server {

/// What every service needs, owned by the Server and alive as long as it runs. The services
/// reach the store only through the queues, so the io thread never waits for the database.
struct ServerContext {
  asio::io_context& io;
  const ServerConfig& config;
  HashingPool& hashing;
  LoginThrottle& throttle;
  ClientDirectory& clients;
  /// What the services tell the administrators' feeds.
  ActivityNotifier& activity;
  /// Where every change is committed (scores, session saves, accounts) and where everything is
  /// read (see StoreThen and RunThroughStore).
  StoreQueue& commits;
  StoreQueue& reads;
  /// The ordered messages among the server processes on the database (see ClusterRelay).
  ClusterRelay& relay;
};

}  // namespace orvane::server
