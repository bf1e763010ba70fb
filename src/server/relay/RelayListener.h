#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "server/relay/RelayHandlers.h"
#include "server/relay/StopSignal.h"

namespace orvane::server {

class PostgresConnection;
class RelayPublisher;

/// The hearing half of the PostgreSQL relay, on a thread and a connection of its own: it
/// listens on the relay's channel, waits on the connection's socket, and posts each message
/// to the io thread in the order PostgreSQL delivered it. A stored message is read from its row
/// on the same connection before the next notification is looked at, so no later message
/// overtakes it. A lost connection is opened again after a growing pause; what was relayed
/// meanwhile is lost to this process, and the log says so.
class RelayListener {
 public:
  using Post = std::function<void(std::function<void()>)>;

  RelayListener(std::string connectionString, std::string processId, RelayPublisher& publisher,
                std::shared_ptr<const RelayHandlers> handlers, Post post);
  /// Stops at once, whatever the database does.
  ~RelayListener();
  RelayListener(const RelayListener&) = delete;
  RelayListener& operator=(const RelayListener&) = delete;

 private:
  void Serve();
  // Listens on one connection until it is stopped (then returns) or the connection is lost
  // (then throws StoreError).
  void Listen(PostgresConnection& connection);
  void Hear(PostgresConnection& connection, std::string_view text);

  const std::string m_connectionString;
  const std::string m_processId;
  RelayPublisher& m_publisher;
  const std::shared_ptr<const RelayHandlers> m_handlers;
  const Post m_post;
  // The number of the last notice heard from each process, by which a batch sent again after
  // its commit went unconfirmed is heard once.
  std::map<std::string, std::uint64_t, std::less<>> m_lastHeard;
  bool m_listenedBefore = false;
  bool m_listening = false;
  StopSignal m_stop;
  // Last, so that it starts once everything it uses is in place.
  std::thread m_thread;
};

}  // namespace orvane::server
