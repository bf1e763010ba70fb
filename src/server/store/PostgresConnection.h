#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/store/PostgresParameters.h"
#include "server/store/PostgresResult.h"

struct pg_conn;

namespace orvane::server {

/// One connection to a PostgreSQL server, with its prepared statements and its transaction.
/// Every failure is a StoreError with PostgreSQL's message. A connection the server dropped
/// is opened again by the next statement that runs outside a transaction; inside one the
/// transaction went with the connection, so its statements fail until it is ended.
class PostgresConnection {
 public:
  /// libpq's connection keywords with their values.
  using Settings = std::vector<std::pair<std::string, std::string>>;

  /// Connects with a libpq connection URI or key=value string; throws StoreError when it
  /// cannot. The string may hold a password, so no message repeats it.
  explicit PostgresConnection(const std::string& connectionString)
      : PostgresConnection(connectionString, {}) {}
  /// As above, with `defaults` for what the connection string leaves unsaid.
  PostgresConnection(const std::string& connectionString, const Settings& defaults);
  ~PostgresConnection();
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  /// Runs one statement with its parameters. It is prepared at its first run on the
  /// connection and kept by its SQL text for the next ones.
  PostgresResult Run(std::string_view sql, const PostgresParameters& parameters = {});
  /// Runs fixed SQL without parameters, which may be several statements.
  void Execute(std::string_view sql);

  /// Opens a transaction, or within one a savepoint.
  void Begin();
  /// Commits what the last Begin opened; throws StoreError when PostgreSQL did not commit it,
  /// and Rollback then ends it.
  void Commit();
  /// Undoes what the last Begin opened. Nothing is reported: a connection lost meanwhile
  /// has undone it already.
  void Rollback() noexcept;
  /// Whether the server is known to have dropped the connection.
  bool Lost() const;

  /// The socket to wait on for what the server sends unasked, such as notifications.
  int Socket() const;
  /// Reads what the server has sent and returns the payloads of the notifications received
  /// since the last call, those that came with a statement's answer too, oldest first; throws
  /// StoreError when the connection is lost.
  std::vector<std::string> Notifications();
  /// How many times a lost connection was opened again. What the session had set up (a
  /// LISTEN, a setting) went with the old one.
  int Reconnections() const { return m_reconnections; }

 private:
  PostgresResult RunPrepared(std::string_view sql, const PostgresParameters& parameters);
  PostgresResult ExecuteOnce(std::string_view sql);
  /// Runs `statement`; outside a transaction, once more on a new connection when the first
  /// try found the connection lost.
  PostgresResult WithReconnect(const std::function<PostgresResult()>& statement);
  void Reconnect();

  pg_conn* m_connection = nullptr;
  // The name of each statement prepared on this connection, by its SQL text.
  std::map<std::string, std::string, std::less<>> m_prepared;
  // How many Begins are open: the transaction's and its savepoints'.
  int m_depth = 0;
  int m_reconnections = 0;
};

}  // namespace orvane::server
