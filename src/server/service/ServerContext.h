#pragma once

#include <asio/io_context.hpp>

#include "server/config/ServerConfig.h"
#include "server/security/HashingPool.h"
#include "server/service/ActivityNotifier.h"
#include "server/service/ClientDirectory.h"
#include "server/service/LoginThrottle.h"
#include "server/store/Store.h"
#include "server/store/StoreQueue.h"

namespace orvane::server {

/// What every service needs, owned by the Server and alive as long as it runs.
struct ServerContext {
  asio::io_context& io;
  Store& store;
  const ServerConfig& config;
  HashingPool& hashing;
  LoginThrottle& throttle;
  ClientDirectory& clients;
  /// What the services tell the administrators' feeds.
  ActivityNotifier& activity;
  /// Where scores, session saves and withdrawals are committed, and where pictures are read
  /// (see StoreThen).
  StoreQueue& commits;
  StoreQueue& reads;
};

}  // namespace orvane::server
