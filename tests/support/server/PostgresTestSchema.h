#pragma once

#include <cstdlib>
#include <random>
#include <string>

#include "server/store/PostgresConnection.h"
#include "server/store/Store.h"

namespace orvane::server::testing {

/// A schema of its own in the throw-away cluster CTest starts for the server tests
/// (scripts/test-postgres, named in ORVANE_TEST_POSTGRES), so cases running at once in other
/// processes never see each other's tables. Dropped with everything in it at the end.
class PostgresTestSchema {
 public:
  static constexpr const char* kNoCluster =
      "no PostgreSQL cluster: CTest starts one with scripts/test-postgres when PostgreSQL is "
      "installed and names it in ORVANE_TEST_POSTGRES";

  /// The cluster's connection URI; empty when the tests run without one.
  static std::string ClusterUri() {
    const char* uri = std::getenv("ORVANE_TEST_POSTGRES");
    return uri ? uri : "";
  }

  PostgresTestSchema() : m_name(CreateSchema()), m_admin(Uri("-admin")) {}
  ~PostgresTestSchema() {
    try {
      m_admin.Execute("DROP SCHEMA " + m_name + " CASCADE");
    } catch (const StoreError&) {
      // The cluster is thrown away after the run anyway.
    }
  }
  PostgresTestSchema(const PostgresTestSchema&) = delete;
  PostgresTestSchema& operator=(const PostgresTestSchema&) = delete;

  /// The connection string of a store in this schema. Its connections are named after the
  /// schema and `application`, so a test finds them among those of every running case.
  std::string Uri(const std::string& application = "") const {
    const std::string cluster = ClusterUri();
    return cluster + (cluster.find('?') == std::string::npos ? "?" : "&") +
           "options=-csearch_path%3D" + m_name +
           "&application_name=" + ApplicationName(application);
  }

  /// The name the server shows for the connections opened with Uri(application).
  std::string ApplicationName(const std::string& application = "") const {
    return m_name + application;
  }

  /// A connection of the test's own, whose statements run in the schema.
  PostgresConnection& Admin() { return m_admin; }

  /// Ends the server's side of every connection opened with Uri(application), and waits until
  /// they are gone, as a restart of the database server would.
  void DropConnections(const std::string& application = "") {
    m_admin.Run(
        "SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
        "WHERE application_name = convert_from($1, 'UTF8')",
        PostgresParameters().Bytes(ApplicationName(application)));
  }

 private:
  static std::string CreateSchema() {
    std::random_device random;
    const std::string name = "case_" + std::to_string(random()) + "_" + std::to_string(random());
    PostgresConnection(ClusterUri()).Execute("CREATE SCHEMA " + name);
    return name;
  }

  std::string m_name;
  PostgresConnection m_admin;
};

}  // namespace orvane::server::testing
