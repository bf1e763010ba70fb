#include "server/store/PostgresConnection.h"

#include <libpq-fe.h>

#include <vector>

#include "server/store/Store.h"

namespace orvane::server {
namespace {

// libpq's own messages run over several lines; the first one says what happened.
std::string FirstLine(std::string_view message) {
  message = message.substr(0, message.find('\n'));
  return message.empty() ? "unknown error" : std::string(message);
}

// The server's message for a failed statement, or libpq's when the server gave none (a
// dropped connection).
std::string ErrorText(PGconn* connection, const PGresult* result) {
  if (result) {
    if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) return primary;
    if (*PQresultErrorMessage(result) != '\0') return FirstLine(PQresultErrorMessage(result));
  }
  return FirstLine(PQerrorMessage(connection));
}

PostgresResult Checked(PGconn* connection, PGresult* result) {
  PostgresResult owned(result);
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw StoreError(ErrorText(connection, result));
  return owned;
}

// Notices ("relation already exists, skipping") would go to standard error otherwise.
void IgnoreNotice(void*, const char*) {}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& connectionString,
                                       const Settings& defaults) {
  // libpq's complaint about a string it cannot read quotes a part of it, which may be the
  // password.
  char* parseError = nullptr;
  PQconninfoOption* options = PQconninfoParse(connectionString.c_str(), &parseError);
  PQfreemem(parseError);
  if (!options) throw StoreError("the PostgreSQL connection string cannot be read");
  PQconninfoFree(options);

  // The string is expanded in the place of "dbname", so what it says overrides the defaults
  // before it; a name of its own lets the operator tell the server's connections apart in
  // pg_stat_activity.
  std::vector<const char*> keywords;
  std::vector<const char*> values;
  for (const auto& [keyword, value] : defaults) {
    keywords.push_back(keyword.c_str());
    values.push_back(value.c_str());
  }
  keywords.insert(keywords.end(), {"dbname", "fallback_application_name", nullptr});
  values.insert(values.end(), {connectionString.c_str(), "orvane-server", nullptr});
  m_connection = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (PQstatus(m_connection) != CONNECTION_OK) {
    const std::string message = ErrorText(m_connection, nullptr);
    PQfinish(m_connection);
    throw StoreError("cannot connect to PostgreSQL: " + message);
  }
  PQsetNoticeProcessor(m_connection, IgnoreNotice, nullptr);
}

PostgresConnection::~PostgresConnection() {
  PQfinish(m_connection);
}

bool PostgresConnection::Lost() const {
  return PQstatus(m_connection) == CONNECTION_BAD;
}

int PostgresConnection::Socket() const {
  return PQsocket(m_connection);
}

std::vector<std::string> PostgresConnection::Notifications() {
  if (PQconsumeInput(m_connection) == 0 || Lost())
    throw StoreError("the connection to PostgreSQL was lost: " + ErrorText(m_connection, nullptr));
  std::vector<std::string> payloads;
  while (PGnotify* notification = PQnotifies(m_connection)) {
    payloads.emplace_back(notification->extra);
    PQfreemem(notification);
  }
  return payloads;
}

PostgresResult PostgresConnection::Run(std::string_view sql, const PostgresParameters& parameters) {
  return WithReconnect([&] { return RunPrepared(sql, parameters); });
}

void PostgresConnection::Execute(std::string_view sql) {
  WithReconnect([&] { return ExecuteOnce(sql); });
}

PostgresResult PostgresConnection::WithReconnect(const std::function<PostgresResult()>& statement) {
  // Inside a transaction the work done so far went with the connection, and what followed on
  // a new one would commit without it.
  if (m_depth > 0) return statement();
  if (Lost()) Reconnect();
  try {
    return statement();
  } catch (const StoreError&) {
    if (!Lost()) throw;
  }
  // A statement outside a transaction stands alone, so it is simply run again.
  Reconnect();
  return statement();
}

void PostgresConnection::Reconnect() {
  // Prepared statements live and die with the server's side of the connection.
  m_prepared.clear();
  ++m_reconnections;
  PQreset(m_connection);
  if (PQstatus(m_connection) != CONNECTION_OK) {
    throw StoreError("the connection to PostgreSQL was lost and cannot be opened again: " +
                     ErrorText(m_connection, nullptr));
  }
}

PostgresResult PostgresConnection::RunPrepared(std::string_view sql,
                                               const PostgresParameters& parameters) {
  auto found = m_prepared.find(sql);
  if (found == m_prepared.end()) {
    std::string name = "orvane_" + std::to_string(m_prepared.size() + 1);
    Checked(m_connection, PQprepare(m_connection, name.c_str(), std::string(sql).c_str(),
                                    parameters.Count(), parameters.Types().data()));
    found = m_prepared.emplace(std::string(sql), std::move(name)).first;
  }
  const std::vector<const char*> values = parameters.Values();
  const std::vector<int> lengths = parameters.Lengths();
  const std::vector<int> binary(values.size(), 1);
  return Checked(m_connection,
                 PQexecPrepared(m_connection, found->second.c_str(), parameters.Count(),
                                values.data(), lengths.data(), binary.data(), 1));
}

PostgresResult PostgresConnection::ExecuteOnce(std::string_view sql) {
  return Checked(m_connection, PQexec(m_connection, std::string(sql).c_str()));
}

void PostgresConnection::Begin() {
  Execute(m_depth == 0 ? "BEGIN" : "SAVEPOINT part");
  ++m_depth;
}

void PostgresConnection::Commit() {
  if (m_depth > 1) {
    Execute("RELEASE SAVEPOINT part");
  } else {
    // A transaction in which a statement failed is rolled back by its COMMIT, without an
    // error.
    if (ExecuteOnce("COMMIT").Command() != "COMMIT")
      throw StoreError("the transaction was rolled back after a statement of it failed");
  }
  --m_depth;
}

void PostgresConnection::Rollback() noexcept {
  if (m_depth == 0) return;
  const char* sql = m_depth > 1 ? "ROLLBACK TO SAVEPOINT part; RELEASE SAVEPOINT part" : "ROLLBACK";
  --m_depth;
  if (!Lost()) PQclear(PQexec(m_connection, sql));
}

}  // namespace orvane::server
