#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/relay/RelayQueue.h"
#include "server/store/PostgresConnection.h"

namespace orvane::server {

/// The sending half of the PostgreSQL relay, on a thread and a connection of its own. It takes
/// all that was queued meanwhile and sends it in one transaction, one notification per
/// message, so a burst costs one commit; a message too long for a notification goes into a row
/// of the relay's table that its notification names. It sends only while this process's
/// listener listens, so the process hears its own messages too. Every two seconds it looks for
/// relays that have stopped and says so on the channel, at the point where every process then
/// hears it, and deletes stored messages older than a minute. A failure keeps what was taken
/// queued and tries again on a new connection after a growing pause.
class RelayPublisher {
 public:
  static constexpr std::size_t kMostQueued = 100'000;
  static constexpr std::size_t kMostQueuedBytes = 256 * 1024 * 1024;
  static constexpr std::chrono::seconds kLookInterval{2};

  RelayPublisher(std::string connectionString, std::string processId);
  ~RelayPublisher() { Stop(); }
  RelayPublisher(const RelayPublisher&) = delete;
  RelayPublisher& operator=(const RelayPublisher&) = delete;

  /// Queues a message; never waits for the database.
  void Publish(std::string payload);
  /// Sends what is still queued, once, if the database answers; then stops the thread. What
  /// comes after is never sent.
  void Stop();
  /// Told by the listener whether it listens.
  void Listening(bool listening);
  /// Told by the listener of each process it heard from, so one that stops before it is seen
  /// running is still found gone.
  void Heard(const std::string& processId);

 private:
  void Serve();
  // Sends `notices` in one transaction; false when it did not commit them because the
  // listener stopped listening meanwhile.
  bool Send(PostgresConnection& connection, const std::vector<RelayNotice>& notices);
  // Whether what is committed now is heard by this process too, or need not be.
  bool ListenerListensOrStopping();
  void LookForStoppedProcesses(PostgresConnection& connection);
  // Waits for `pause` or until it is stopped; false when it is stopped.
  bool Sleep(std::chrono::milliseconds pause);

  const std::string m_connectionString;
  const std::string m_processId;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  RelayQueue m_queue;
  std::set<std::string> m_heard;
  bool m_listening = false;
  bool m_stopping = false;
  // The relays running at the last look; the thread's own.
  std::set<std::string> m_running;
  // Last, so that it starts once everything it uses is in place.
  std::thread m_thread;
};

}  // namespace orvane::server
