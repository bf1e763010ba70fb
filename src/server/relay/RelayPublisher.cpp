/*
 * Runs the publishing thread. Publish, Listening and Heard come from other threads, change state
 * only under m_mutex and wake the thread; only Serve and what it calls use the connection. Each
 * round waits until the listener listens and something is queued, or until the next look is due,
 * then sends the whole queue in one transaction. A failure drops the connection, puts what was
 * taken back at the front of the queue and sleeps a growing pause. Stop ends the loop and makes
 * one last try at what is queued.
 */
#include "server/relay/RelayPublisher.h"

#include <optional>
#include <utility>

#include "server/relay/ReconnectPause.h"
#include "server/relay/RelayDatabase.h"
#include "server/store/Store.h"
#include "server/util/Log.h"

namespace orvane::server {

namespace database = relay_database;
using Clock = std::chrono::steady_clock;

RelayPublisher::RelayPublisher(std::string connectionString, std::string processId)
    : m_connectionString(std::move(connectionString)),
      m_processId(std::move(processId)),
      m_queue(m_processId, kMostQueued, kMostQueuedBytes),
      m_thread([this] { Serve(); }) {}

void RelayPublisher::Stop() {
  // A second call, such as the destructor's after PostgresRelay's own call, finds the thread
  // joined and returns.
  if (!m_thread.joinable()) return;
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void RelayPublisher::Publish(std::string payload) {
  {
    const std::lock_guard lock(m_mutex);
    m_queue.Push(RelayNotice::Kind::Message, std::move(payload));
  }
  m_wake.notify_one();
}

void RelayPublisher::Listening(bool listening) {
  {
    const std::lock_guard lock(m_mutex);
    m_listening = listening;
  }
  m_wake.notify_one();
}

void RelayPublisher::Heard(const std::string& processId) {
  const std::lock_guard lock(m_mutex);
  m_heard.insert(processId);
}

void RelayPublisher::Serve() {
  ReconnectPause pause;
  std::optional<PostgresConnection> connection;
  Clock::time_point nextLook = Clock::now();
  for (;;) {
    std::vector<RelayNotice> notices;
    {
      std::unique_lock lock(m_mutex);
      // With no connection there is no wait: the round goes straight on to open one.
      if (connection) {
        // The wait ends at nextLook even when nothing is queued, so the look for stopped processes
        // keeps its two-second beat.
        m_wake.wait_until(lock, nextLook,
                          [this] { return m_stopping || (m_listening && !m_queue.Empty()); });
      }
      if (m_stopping) break;
      // Notices are taken only while the listener listens, so that this process hears its own;
      // until then they stay queued.
      if (connection && m_listening) notices = m_queue.TakeAll();
    }
    bool failed = false;
    try {
      if (!connection) {
        connection.emplace(m_connectionString, database::kConnectionSettings);
        connection->Execute(database::kCreateTable);
        pause.Reset();
        // Nothing was taken this round, since there was no connection; the next round takes the
        // queue.
        continue;
      }
      // Once sent, a failure of what follows must not send them again.
      if (!notices.empty() && Send(*connection, notices)) notices.clear();
      if (Clock::now() >= nextLook) {
        LookForStoppedProcesses(*connection);
        connection->Execute(database::kDeleteOldMessages);
        nextLook = Clock::now() + kLookInterval;
      }
    } catch (const StoreError& error) {
      Log::Warn("relay: cannot send ({}); what is published waits and is sent once it can be",
                error.what());
      connection.reset();
      failed = true;
    }
    // Notices still here were rolled back or never sent. They go back ahead of whatever was
    // published meanwhile and keep their numbers.
    if (!notices.empty()) {
      const std::lock_guard lock(m_mutex);
      m_queue.PutBack(std::move(notices));
    }
    // Only a failure sleeps; a send rolled back because the listener stopped loops and waits for
    // Listening(true).
    if (failed && !Sleep(pause.Next())) break;
  }
  // What the services published last (a client leaving at the end) is worth one try, but a
  // database that does not answer must not hold the process up.
  std::vector<RelayNotice> last;
  {
    const std::lock_guard lock(m_mutex);
    last = m_queue.TakeAll();
  }
  // A connection known to be lost gets no last try, and no new one is opened here.
  if (last.empty() || !connection || connection->Lost()) return;
  try {
    Send(*connection, last);
  } catch (const StoreError& error) {
    Log::Warn("relay: {} messages published at the end were not sent: {}", last.size(),
              error.what());
  }
}

bool RelayPublisher::Send(PostgresConnection& connection, const std::vector<RelayNotice>& notices) {
  connection.Begin();
  try {
    for (const RelayNotice& notice : notices) {
      std::optional<std::string> text = notice.Text();
      if (!text) {
        const std::int64_t row =
            connection.Run(database::kStoreMessage, PostgresParameters().Bytes(notice.body))
                .Integer(0, 0);
        text = RelayNotice{RelayNotice::Kind::Stored, notice.sender, notice.sequence,
                           std::to_string(row)}
                   .Text();
      }
      connection.Run(database::kNotify, PostgresParameters().Bytes(*text));
    }
    // The listener may have found its connection lost while this one was opened again on the
    // way: what is committed before it listens again would be lost to this process.
    if (!ListenerListensOrStopping()) {
      connection.Rollback();
      return false;
    }
    connection.Commit();
    return true;
  } catch (...) {
    // Rolled back before the error goes on, so nothing of the batch is committed.
    connection.Rollback();
    throw;
  }
}

bool RelayPublisher::ListenerListensOrStopping() {
  const std::lock_guard lock(m_mutex);
  return m_listening || m_stopping;
}

void RelayPublisher::LookForStoppedProcesses(PostgresConnection& connection) {
  const PostgresResult result = connection.Run(database::kRunningProcesses);
  std::set<std::string> running;
  for (int row = 0; row < result.Rows(); ++row) running.insert(result.Bytes(row, 0));
  // m_running becomes this look's set, and `known` is the last look's set plus those heard since.
  // If A and B ran before, C was heard and only A runs now, then B and C are queued as Gone.
  std::set<std::string> known = std::exchange(m_running, running);
  {
    const std::lock_guard lock(m_mutex);
    known.merge(m_heard);
    m_heard.clear();
    // Told on the channel, not at once, so that every process hears it at the same point
    // among the messages.
    for (const std::string& process : known) {
      if (process != m_processId && !running.contains(process))
        m_queue.Push(RelayNotice::Kind::Gone, process);
    }
  }
}

bool RelayPublisher::Sleep(std::chrono::milliseconds pause) {
  std::unique_lock lock(m_mutex);
  // wait_for returns the predicate, so being stopped turns into false here.
  return !m_wake.wait_for(lock, pause, [this] { return m_stopping; });
}

}  // namespace orvane::server
