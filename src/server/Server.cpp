#include "server/Server.h"

#include <asio/post.hpp>
#include <csignal>
#include <cstring>

#include "core/util/TextUtil.h"
#include "server/config/ConfigReload.h"
#include "server/net/PlainStream.h"
#include "server/net/ServerTlsContext.h"
#include "server/net/TlsStream.h"
#include "server/relay/LocalRelay.h"
#include "server/relay/PostgresRelay.h"
#include "server/store/OpenStore.h"
#include "server/store/StoreThread.h"
#include "server/util/Log.h"

namespace orvane::server {
namespace {

// Connections beyond the limit are still accepted long enough to be told why; past this
// margin they are closed at once.
constexpr std::size_t kRefusalMargin = 64;

std::unique_ptr<StoreQueue> MakeStoreQueue(const ServerConfig& config, Store& store, StoreWork work,
                                           asio::io_context& io) {
  // No second connection sees a database in memory.
  const StoreLocation location = config.Storage();
  if (!location.Shared() && location.database == ":memory:") {
    return std::make_unique<StoreInPlace>(store, work);
  }
  return std::make_unique<StoreThread>(
      OpenStore(location), work,
      [&io](std::function<void()> done) { asio::post(io, std::move(done)); });
}

// A lone process hears its own messages at once; processes on one PostgreSQL database relay
// through it.
std::unique_ptr<ClusterRelay> MakeRelay(const ServerConfig& config, asio::io_context& io) {
  if (!config.Storage().Shared()) return std::make_unique<LocalRelay>();
  return std::make_unique<PostgresRelay>(
      config.storeUrl, [&io](std::function<void()> job) { asio::post(io, std::move(job)); });
}

}  // namespace

Server::Server(ServerConfig config, Store& store)
    : m_config(std::move(config)),
      m_throttle(m_config.throttle),
      m_hashing(m_config.hashingThreads),
      m_commits(MakeStoreQueue(m_config, store, StoreWork::Commits, m_io)),
      m_reads(MakeStoreQueue(m_config, store, StoreWork::Reads, m_io)),
      m_relay(MakeRelay(m_config, m_io)),
      m_context{m_io,       m_config,   m_hashing, m_throttle, m_clients,
                m_activity, *m_commits, *m_reads,  *m_relay},
      m_services(m_context, m_dispatcher) {}

Server::~Server() {
  // The workers may still post results; they must finish before the loop goes away, and
  // connections must go before the services they call.
  CloseEverything();
}

asio::ip::tcp::endpoint Server::Listen() {
  if (m_config.tls.enabled) m_tls.emplace(MakeServerTlsContext(m_config.tls));
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(m_config.bind), m_config.port);
  m_listener.emplace(m_io, endpoint,
                     [this](asio::ip::tcp::socket socket) { Accept(std::move(socket)); });
  m_listener->Start();
  auto bound = m_listener->LocalEndpoint();
  Log::Info("listening on {}:{}{}", bound.address().to_string(), bound.port(),
            m_tls ? " (TLS only)" : "");
  OpenControlSocket();
  return bound;
}

void Server::OpenControlSocket() {
  // A database in memory has no folder to put the socket beside.
  if (m_config.database.empty() || m_config.database == ":memory:") return;
  try {
    m_control.emplace(m_io, m_config.ControlSocketPath(),
                      [this](std::string_view line) { return m_services.Operator().Handle(line); });
    Log::Info("operator commands on {}", m_control->Path());
  } catch (const std::exception& error) {
    Log::Error("no operator commands: {}", error.what());
  }
}

void Server::StopOnSignals(Reread reread) {
  m_reread = std::move(reread);
  m_signals.emplace(m_io, SIGINT, SIGTERM);
  m_signals->async_wait([this](const std::error_code& error, int signal) {
    if (error) return;
    Log::Info("stopping on signal {} ({})", signal, strsignal(signal));
    CloseEverything();
  });
  // A closed terminal, a service manager's reload or a log rotation sends SIGHUP: none of them
  // may end the server in the middle of an exam.
  m_hangup.emplace(m_io, SIGHUP);
  WaitForHangup();
}

void Server::WaitForHangup() {
  m_hangup->async_wait([this](const std::error_code& error, int) {
    if (error) return;
    Reload();
    WaitForHangup();
  });
}

void Server::Reload() {
  std::optional<ServerConfig> read = m_reread ? m_reread() : std::nullopt;
  if (!read) {
    Log::Warn("SIGHUP: the settings were not reloaded; serving on with the ones before");
    return;
  }
  const ConfigReload reload = ReloadConfig(m_config, *read);
  Log::SetLevel(m_config.logLevel);
  if (reload.reloaded.empty()) {
    Log::Info("SIGHUP: no setting to reload has changed");
  } else {
    Log::Info("SIGHUP: reloaded {}", Join(reload.reloaded, ", "));
  }
  if (!reload.needRestart.empty()) {
    Log::Warn("SIGHUP: changed, but waiting for a restart: {}", Join(reload.needRestart, ", "));
  }
}

void Server::Run() {
  m_io.run();
}

void Server::Stop() {
  asio::post(m_io, [this] { CloseEverything(); });
}

void Server::CloseEverything() {
  if (m_listener) m_listener->Stop();
  if (m_control) m_control->Stop();
  for (auto* signals : {&m_signals, &m_hangup}) {
    if (!*signals) continue;
    std::error_code ignored;
    (*signals)->cancel(ignored);
  }
  // Closing removes each connection from the table, so close a copy.
  auto connections = m_connections;
  for (auto& [pointer, connection] : connections) connection->Close();
}

bool Server::MakeRoomToWait(const asio::ip::address& address) {
  if (m_unauthenticated.HasRoom(address)) return true;
  const auto now = std::chrono::steady_clock::now();
  // A client that has sent nothing whole is not yet a client: one sends "Init" as soon as it
  // is connected. Closing the oldest such one lets a classmate in past a machine that holds
  // its address's slots by trickling bytes.
  if (Connection* silent = m_unauthenticated.OldestSilent(address)) {
    if (const std::size_t count = m_madeRoom.Count(now)) {
      Log::Warn(
          "{}: too many connections from there are not signed in; closed the oldest "
          "that had sent nothing to make room ({} since the last such line)",
          address.to_string(), count);
    }
    silent->MakeRoom();
    return true;
  }
  // Closed at once rather than told why: the client tries again every few seconds, and gets in
  // as soon as others from its address have signed in.
  if (const std::size_t count = m_refusedToWait.Count(now)) {
    Log::Warn(
        "{}: too many connections from there are not signed in; dropped a new one "
        "({} since the last such line)",
        address.to_string(), count);
  }
  return false;
}

void Server::Accept(asio::ip::tcp::socket socket) {
  if (m_connections.size() >= m_config.maxConnections + kRefusalMargin) {
    Log::Warn("too many connections; dropping a new client at once");
    return;
  }
  std::error_code error;
  const asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
  if (error) return;
  if (!MakeRoomToWait(peer.address())) return;
  std::unique_ptr<ClientStream> stream;
  if (m_tls) {
    stream = std::make_unique<TlsStream>(std::move(socket), *m_tls);
  } else {
    stream = std::make_unique<PlainStream>(std::move(socket));
  }
  auto connection = std::make_shared<Connection>(std::move(stream), m_context, m_dispatcher,
                                                 m_unauthenticated, [this](Connection* closed) {
                                                   // The services let the client go while he can
                                                   // still be told apart from the others.
                                                   m_clients.Disconnected(*closed);
                                                   m_freedMemory.ReturnSoon();
                                                   // Last: it may destroy this very function.
                                                   m_connections.erase(closed);
                                                 });
  if (m_connections.size() >= m_config.maxConnections) {
    Log::Warn("{}: over the connection limit; refusing", connection->PeerText());
    connection->Session().initRefusal = "The server has too many connections.";
  }
  Log::Info("{}: connected", connection->PeerText());
  m_connections.emplace(connection.get(), connection);
  m_clients.Connected(connection);
  connection->Start();
}

}  // namespace orvane::server
