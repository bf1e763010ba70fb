#pragma once

#include <string_view>

#include "server/store/PostgresConnection.h"

// What the relay's publisher and listener say to the database, side by side, since each half
// of the relay must match the other's.
//
// The channel and the table belong to the schema the connection string names (its search
// path), as the store's tables do, so servers of one schema hear each other and those of
// another schema in the same database do not. The channel is named by the schema's number, a
// name PostgreSQL never finds too long. A process's listener names its connection
// "orvane-relay <process> <schema number>", which is how the others find who runs.
namespace orvane::server::relay_database {

/// Statements run as one in a transaction of their own; the lock (the store's migration lock
/// and one more byte, "OrvaneR") is held until it ends, so servers starting at once do not make
/// the table twice.
inline constexpr std::string_view kCreateTable =
    "SELECT pg_advisory_xact_lock(22362375926474066);"
    "CREATE TABLE IF NOT EXISTS relay_messages ("
    "  id bigserial PRIMARY KEY, payload bytea NOT NULL, at timestamptz NOT NULL DEFAULT now());"
    "CREATE INDEX IF NOT EXISTS relay_messages_at ON relay_messages (at)";

inline constexpr std::string_view kStoreMessage =
    "INSERT INTO relay_messages (payload) VALUES ($1) RETURNING id";

inline constexpr std::string_view kNotify =
    "SELECT pg_notify('orvane_relay_' || current_schema()::regnamespace::oid, "
    "convert_from($1, 'UTF8'))";

/// A stored message is read by the listeners within this; it is deleted after it.
inline constexpr std::string_view kDeleteOldMessages =
    "DELETE FROM relay_messages WHERE at < now() - interval '1 minute'";

inline constexpr std::string_view kRunningProcesses =
    "SELECT split_part(application_name, ' ', 2) FROM pg_stat_activity "
    "WHERE datname = current_database() AND split_part(application_name, ' ', 1) = "
    "'orvane-relay' AND split_part(application_name, ' ', 3) = "
    "current_schema()::regnamespace::oid::text";

/// $1 is "orvane-relay <process> ".
inline constexpr std::string_view kNameListener =
    "SELECT set_config('application_name', convert_from($1, 'UTF8') || "
    "current_schema()::regnamespace::oid, false)";
inline constexpr std::string_view kListenerNamePrefix = "orvane-relay ";

inline constexpr std::string_view kListen =
    "DO $$ BEGIN EXECUTE format('LISTEN %I', 'orvane_relay_' || "
    "current_schema()::regnamespace::oid); END $$";

inline constexpr std::string_view kReadStoredMessage =
    "SELECT payload FROM relay_messages WHERE id = $1";

/// Bounds on the waits of a connection to a database host that has gone silent, unless the
/// connection string sets them: the relay's threads must notice, and stop when told, within
/// seconds. A Unix socket needs none of them.
inline const PostgresConnection::Settings kConnectionSettings{
    {"connect_timeout", "5"},  {"keepalives_idle", "10"},     {"keepalives_interval", "5"},
    {"keepalives_count", "2"}, {"tcp_user_timeout", "10000"},
};

}  // namespace orvane::server::relay_database
