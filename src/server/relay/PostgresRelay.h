#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/relay/ClusterRelay.h"
#include "server/relay/RelayHandlers.h"
#include "server/relay/RelayListener.h"
#include "server/relay/RelayPublisher.h"

namespace orvane::server {

/// The relay of server processes that share one PostgreSQL database, on LISTEN/NOTIFY: every
/// message goes out as a notification on one channel of the schema, which PostgreSQL delivers
/// to every listener, the sender's own included, in the order of the commits. A publisher and a
/// listener, each a thread with a connection of its own, do the work, so the io thread never
/// waits for the database; handlers run on the io thread through `post`. Finding a stopped
/// relay (its listener's connection gone from pg_stat_activity) takes two to four seconds.
/// Destroy it on the io thread, or once that has stopped.
///
/// The channel is "orvane_relay_<schema oid>", so servers on other schemas of the same database
/// never hear each other. A message travels in base64, so a notification (under 8,000 bytes)
/// holds up to about 5.9 KB of it; a longer one goes into a row of `relay_messages`, a table the
/// relay makes itself, and its notification names the row. The listener's connection is named
/// "orvane-relay <process> <schema oid>" in pg_stat_activity, which is how the publishers find
/// the relays that run; a process is never told that it has stopped itself. After a lost
/// connection each thread tries again after a pause growing from 0.1 to 5 s: what was relayed
/// while the listener was away is lost to this process, what it published meanwhile waits.
/// RelayDatabase.h holds the SQL of both threads.
class PostgresRelay : public ClusterRelay {
 public:
  using Post = RelayListener::Post;

  /// Starts both threads, which connect in the background: it never waits for the database.
  /// `post` hands a callable to the io thread and must outlive the relay.
  PostgresRelay(const std::string& connectionString, Post post);
  ~PostgresRelay() override;
  PostgresRelay(const PostgresRelay&) = delete;
  PostgresRelay& operator=(const PostgresRelay&) = delete;

  bool Shared() const override { return true; }
  void Publish(std::string payload) override;
  void OnMessage(Handler handler) override;
  const std::string& ProcessId() const override { return m_processId; }
  void OnProcessGone(std::function<void(const std::string& processId)> handler) override;
  void OnRejoined(std::function<void()> handler) override;

 private:
  const std::string m_processId;
  const std::shared_ptr<RelayHandlers> m_handlers;
  // The listener tells the publisher when it listens, so the publisher is made first.
  RelayPublisher m_publisher;
  RelayListener m_listener;
};

}  // namespace orvane::server
