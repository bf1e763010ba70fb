#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/signal_set.hpp>
#include <asio/ssl/context.hpp>

#include "server/config/ServerConfig.h"
#include "server/net/Connection.h"
#include "server/net/ControlListener.h"
#include "server/net/FreedMemory.h"
#include "server/net/Listener.h"
#include "server/net/UnauthenticatedClients.h"
#include "server/security/HashingPool.h"
#include "server/security/LoginThrottle.h"
#include "server/service/ServerServices.h"
#include "server/service/clients/ActivityNotifier.h"
#include "server/service/clients/ClientDirectory.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/Store.h"
#include "server/store/StoreQueue.h"
#include "server/util/BurstCounter.h"

namespace orvane::server {

/// The testing server: one io thread owning the listener and every connection, the services
/// behind the dispatcher, and beside it the hashing pool, the thread that commits scores and
/// session saves and the one that reads pictures (each over a connection of its own to the
/// database file; with a database in memory both run on the io thread).
class Server {
 public:
  /// The services use `store` only for a database in memory, which no second connection can
  /// share; otherwise each store thread opens a store of its own.
  Server(ServerConfig config, Store& store);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  /// Binds the configured address and port (0 picks a free one); returns where it listens.
  /// Throws std::system_error when the address cannot be bound, and std::runtime_error saying
  /// which file is wrong when TLS is enabled and its certificate or key cannot be used. Opens the
  /// operator's control socket beside the database too; when it cannot, the reason is logged and
  /// serving goes on without it.
  asio::ip::tcp::endpoint Listen();
  /// The settings read again for a reload, with what the caller did itself (the log file
  /// reopened); nothing when they cannot be read, which the callback has logged.
  using Reread = std::function<std::optional<ServerConfig>()>;

  /// Stops on SIGINT and SIGTERM. SIGHUP never stops the server: it calls `reread` and takes
  /// what can change while serving from the settings it gives (ReloadConfig), logging what it
  /// reloaded and what waits for a restart.
  void StopOnSignals(Reread reread = {});
  /// Serves on the calling thread until Stop.
  void Run();
  /// Closes the listener and every connection; Run returns. Callable from any thread.
  void Stop();
  /// The pool password checks run on; tests fill it to make a sign-in wait.
  HashingPool& Hashing() { return m_hashing; }

 private:
  void Accept(asio::ip::tcp::socket socket);
  /// Whether a new connection from this address may wait to sign in, once the oldest of its
  /// connections that sent nothing whole has made room when it must.
  bool MakeRoomToWait(const asio::ip::address& address);
  void OpenControlSocket();
  void CloseEverything();
  void WaitForHangup();
  void Reload();

  // Declared first so it is destroyed last: everything below refers to it.
  asio::io_context m_io;
  ServerConfig m_config;
  LoginThrottle m_throttle;
  HashingPool m_hashing;
  ClientDirectory m_clients;
  ActivityNotifier m_activity;
  // Destroyed after the services, once they have done what the services queued.
  std::unique_ptr<StoreQueue> m_commits;
  std::unique_ptr<StoreQueue> m_reads;
  std::unique_ptr<ClusterRelay> m_relay;
  ServerContext m_context;
  Dispatcher m_dispatcher;
  ServerServices m_services;
  // Set when the client port speaks TLS; before the connections, whose streams use it.
  std::optional<asio::ssl::context> m_tls;
  std::optional<Listener> m_listener;
  std::optional<ControlListener> m_control;
  std::optional<asio::signal_set> m_signals;
  std::optional<asio::signal_set> m_hangup;
  Reread m_reread;
  FreedMemory m_freedMemory{m_io};
  // Before the connections, which count themselves in it until they close.
  UnauthenticatedClients m_unauthenticated{m_config.connection.maxUnauthenticatedPerAddress};
  std::unordered_map<Connection*, std::shared_ptr<Connection>> m_connections;
  // Connections closed to make room and new ones refused, for one log line per burst.
  BurstCounter m_madeRoom{std::chrono::seconds(10)};
  BurstCounter m_refusedToWait{std::chrono::seconds(10)};
};

}  // namespace orvane::server
