#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "server/Server.h"
#include "server/security/PasswordHasher.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"
#include "server/util/Log.h"
#include "support/server/TemporaryFolder.h"
#include "support/server/TestClient.h"

namespace orvane::server::testing {

/// A real server on its own io thread, on a free loopback port, over a temporary database that
/// holds two groups (Admins with flag 0 set, Students), the users "root" (Admins) and
/// "alice" and "bob" (Students), all with the password "secret", and two tests: "t-students"
/// for Students and "t-admins" for Admins.
class ServerHarness {
 public:
  static constexpr const char* kPassword = "secret";

  explicit ServerHarness(ServerConfig config = {}, std::string database = {}) {
    Log::SetLevel("off");
    if (database.empty()) {
      database = m_folder.File("server.db");
      m_store = std::make_unique<SqliteStore>(database);
      Seed(*m_store);
    } else {
      m_store = std::make_unique<SqliteStore>(database);
    }
    // The operator's control socket goes beside it, inside the test's own folder.
    config.database = database;
    m_database = database;
    m_databaseOptions = " --db '" + database + "'";
    Start(std::move(config));
  }

  /// The same server and seed over a PostgreSQL database (a PostgresTestSchema's Uri()).
  struct OnPostgres {
    std::string url;
  };
  explicit ServerHarness(OnPostgres postgres, ServerConfig config = {}) {
    Log::SetLevel("off");
    m_store = std::make_unique<PostgresStore>(postgres.url);
    Seed(*m_store);
    config.storeUrl = postgres.url;
    m_controlSocket = m_folder.File("server.control");
    config.controlSocket = m_controlSocket;
    const std::string file = m_folder.File("server.toml");
    std::ofstream(file) << "control_socket = \"" << m_controlSocket << "\"\n[store]\nurl = \""
                        << postgres.url << "\"\n";
    m_databaseOptions = " --config '" + file + "'";
    Start(std::move(config));
  }

  ~ServerHarness() {
    m_server->Stop();
    m_thread.join();
  }

  unsigned short Port() const { return m_port; }
  /// The store the harness seeded, on the server's database: what another process reading it
  /// sees, only what was committed. Used from the test's thread only.
  Store& Storage() { return *m_store; }
  /// The database file, for reading back what the server committed through a store of its own.
  const std::string& DatabasePath() const { return m_database; }
  /// The operator's control socket of the running server.
  std::string ControlSocketPath() const {
    return m_controlSocket.empty() ? m_database + ".control" : m_controlSocket;
  }
  /// The command-line options that name the server's database to orvane-server: " --db FILE",
  /// or " --config FILE" with the PostgreSQL URL and the control socket.
  const std::string& DatabaseOptions() const { return m_databaseOptions; }
  std::unique_ptr<TestClient> Connect() const { return std::make_unique<TestClient>(m_port); }

  /// Keeps every thread of the hashing pool busy for this long, so a sign-in sent now waits.
  void OccupyHashingPool(std::chrono::milliseconds duration) {
    HashingPool& pool = m_server->Hashing();
    for (std::size_t thread = 0; thread < pool.Threads(); ++thread) {
      pool.Post([duration] { std::this_thread::sleep_for(duration); });
    }
  }

  /// A connected client that has sent "Init" and signed in with the password.
  std::unique_ptr<TestClient> SignedIn(const std::string& user) const {
    auto client = Connect();
    client->Request("Init");
    client->Request("Login", "PC01/" + user, kPassword);
    return client;
  }

  static void Seed(Store& store) {
    store.AddGroup({"Admins", "1,0,0", "Everything"});
    store.AddGroup({"Students", "0,0,0", "Tests only"});
    const std::string hash = *PasswordHasher::Hash(kPassword);
    store.AddUser({"root", "Root", "Admins", hash});
    store.AddUser({"alice", "Alice", "Students", hash});
    store.AddUser({"bob", "", "Students", hash});
    store.PutTest({"t-students", "Student Test", "{HEADER}|Student Test\r\nq1|One?\r\n"});
    store.PutTest({"t-admins", "Admin Test", "{HEADER}|Admin Test\r\nq1|Two?\r\n"});
    store.GrantTestToGroup("t-students", "Students");
    store.GrantTestToGroup("t-admins", "Admins");
  }

 private:
  void Start(ServerConfig config) {
    config.bind = "127.0.0.1";
    config.port = 0;
    m_server = std::make_unique<Server>(std::move(config), *m_store);
    m_port = m_server->Listen().port();
    m_thread = std::thread([this] { m_server->Run(); });
  }

  TemporaryFolder m_folder;
  std::string m_database;
  std::string m_controlSocket;
  std::string m_databaseOptions;
  std::unique_ptr<Store> m_store;
  std::unique_ptr<Server> m_server;
  unsigned short m_port = 0;
  std::thread m_thread;
};

}  // namespace orvane::server::testing
