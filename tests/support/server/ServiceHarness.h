#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "server/config/ServerConfig.h"
#include "server/relay/LocalRelay.h"
#include "server/security/HashingPool.h"
#include "server/security/LoginThrottle.h"
#include "server/service/clients/ClientDirectory.h"
#include "server/service/cluster/Cluster.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/ServerContext.h"
#include "server/store/SqliteStore.h"
#include "server/util/Log.h"
#include "support/server/DeferredStoreQueue.h"
#include "support/server/FakeRequest.h"
#include "support/server/ServerHarness.h"

namespace orvane::server::testing {

/// When the services hear back from the store: at once, as for a database in memory, or
/// `Later`, each job's completion only when the test runs the io queue (RunPosted, RunReady),
/// as from a store thread.
enum class StoreTiming { AtOnce, Later };

/// Both timings, for a test that runs with each.
inline constexpr StoreTiming kStoreTimings[] = {StoreTiming::AtOnce, StoreTiming::Later};

/// The timing's name, for the name of a test that runs with it.
inline std::string StoreTimingName(StoreTiming timing) {
  return timing == StoreTiming::AtOnce ? "AtOnce" : "Later";
}

/// What a service needs, without a socket: a store in memory seeded as the ServerHarness's
/// (`StoreType` may derive from SqliteStore to fail on purpose), the queues of store work, the
/// hashing pool, an io queue the test runs itself, and a dispatcher the service under test
/// registers with.
template <typename StoreType = SqliteStore>
class ServiceHarness {
 public:
  /// With `relay`, the harness is one of several server processes that share it (see
  /// FakeRelayHub); without, it runs alone.
  explicit ServiceHarness(ServerConfig config = {}, StoreTiming timing = StoreTiming::AtOnce,
                          ClusterRelay* relay = nullptr)
      : m_config(std::move(config)), m_timing(timing), m_relay(relay ? *relay : m_localRelay) {
    Log::SetLevel("off");
    ServerHarness::Seed(m_store);
  }

  StoreType& Storage() { return m_store; }
  ServerContext& Context() { return m_context; }
  Dispatcher& Routes() { return m_dispatcher; }
  ClientDirectory& Clients() { return m_clients; }
  ActivityNotifier& Activity() { return m_activity; }
  /// What keeps the services alike among processes; here there is one.
  Cluster& Shared() { return m_cluster; }

  /// A sender signed in as the seeded user, as a login would leave its session, listed among
  /// the connected clients and reported as signed in.
  FakeRequest SignedIn(const std::string& userName, const std::string& computerName = "") {
    FakeRequest sender;
    SessionState& session = sender.Session();
    session.signedIn = true;
    session.userName = userName;
    session.group = m_store.FindUser(userName)->group;
    session.permissions = m_store.FindGroup(session.group)->permissions;
    session.computerName = computerName;
    m_clients.Connected(sender.Sender());
    m_activity.Reported(*sender.Sender(), ClientActivity::SignedIn);
    return sender;
  }

  /// Hands a request from the sender to the registered handlers.
  void Dispatch(FakeRequest& sender, std::string code, std::string param = "",
                std::string data = "") {
    Request request = sender.Make(std::move(code), std::move(param), std::move(data));
    m_dispatcher.Dispatch(request);
  }

  /// Runs the next job handed back to the io thread (a result of the hashing pool, or with
  /// StoreTiming::Later the completion of a job of store work); false when none came within a
  /// few seconds.
  bool RunPosted() { return m_io.run_one_for(std::chrono::seconds(10)) == 1; }
  /// Runs every job already handed to the io thread, and those they hand on in turn, without
  /// waiting for the hashing pool: with StoreTiming::Later, the completions of all the store
  /// work so far.
  void RunReady() { m_io.poll(); }

 private:
  std::unique_ptr<StoreQueue> Queue(StoreWork work) {
    if (m_timing == StoreTiming::Later) {
      return std::make_unique<DeferredStoreQueue>(m_io, m_store, work);
    }
    return std::make_unique<StoreInPlace>(m_store, work);
  }

  ServerConfig m_config;
  StoreTiming m_timing;
  asio::io_context m_io;
  // The queue waits for the pool's results instead of returning as soon as it is empty.
  asio::executor_work_guard<asio::io_context::executor_type> m_work{m_io.get_executor()};
  LoginThrottle m_throttle{m_config.throttle};
  // Destroyed before the queue it posts to.
  HashingPool m_hashing{1};
  StoreType m_store{":memory:"};
  ClientDirectory m_clients;
  ActivityNotifier m_activity;
  std::unique_ptr<StoreQueue> m_commits = Queue(StoreWork::Commits);
  std::unique_ptr<StoreQueue> m_reads = Queue(StoreWork::Reads);
  LocalRelay m_localRelay;
  ClusterRelay& m_relay;
  ServerContext m_context{m_io,       m_config,   m_hashing, m_throttle, m_clients,
                          m_activity, *m_commits, *m_reads,  m_relay};
  Dispatcher m_dispatcher;
  Cluster m_cluster{m_context, m_dispatcher};
};

}  // namespace orvane::server::testing
