/*
 * Writes test attempts through the store's commit queue. Each connection whose attempt changed is
 * noted once, and a single timer writes all of them together after kWriteEvery; Written then
 * applies each status back to its session. Boot writes an attempt at once, as booted. The session
 * flags attemptChanged, attemptKept and attemptSuperseded carry state between the noting, the
 * batch write and its results, and connections are held weakly, so a client who has gone meanwhile
 * is skipped.
 */
#include "server/service/testing/AttemptRecorder.h"

#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"

namespace orvane::server {

AttemptRecorder::AttemptRecorder(ServerContext& context)
    : m_context(context), m_timer(context.io) {}

AttemptRecord AttemptRecorder::Snapshot(const SessionState& session, AttemptState state) {
  return AttemptRecord{session.userName,
                       session.testId,
                       session.signInGeneration,
                       session.progress.Data().Build(),
                       session.secondsAtLastReport,
                       state};
}

AttemptWriteMode AttemptRecorder::ModeFor(const SessionState& session) {
  // Start until a write of this attempt has returned Written, which sets attemptKept; Continue
  // after that.
  return session.attemptKept ? AttemptWriteMode::Continue : AttemptWriteMode::Start;
}

void AttemptRecorder::Changed(const std::shared_ptr<ClientChannel>& connection) {
  SessionState& session = connection->Session();
  // A connection already noted is written with the others; noting it once is enough.
  if (session.attemptChanged) return;
  session.attemptChanged = true;
  m_changed.push_back(connection);
  // Only one timer runs per batch: connections noted while it is armed join the batch it will
  // write.
  if (m_timerArmed) return;
  m_timerArmed = true;
  m_timer.expires_after(kWriteEvery);
  m_timer.async_wait([this](const std::error_code& error) {
    // Cleared before writing, so a change noted from here on arms a fresh timer; on an error, such
    // as the timer being cancelled, nothing is written.
    m_timerArmed = false;
    if (!error) WriteChanged();
  });
}

void AttemptRecorder::WriteChanged() {
  std::vector<Pending> pending;
  for (const std::weak_ptr<ClientChannel>& noted : m_changed) {
    const std::shared_ptr<ClientChannel> connection = noted.lock();
    if (!connection) continue;
    SessionState& session = connection->Session();
    // Noted more than once, scored or ended meanwhile: nothing (more) to write.
    if (!session.attemptChanged || session.testId.empty() || session.testScored ||
        session.attemptSuperseded || session.signInGeneration == 0) {
      continue;
    }
    // Cleared before the write, so a report that arrives while the write is under way notes the
    // connection again.
    session.attemptChanged = false;
    // pending and writes keep the same order, which Written relies on to pair each status with its
    // connection by index.
    pending.push_back({connection, Snapshot(session, AttemptState::Open), ModeFor(session)});
  }
  m_changed.clear();
  if (pending.empty()) return;
  std::vector<std::pair<AttemptRecord, AttemptWriteMode>> writes;
  writes.reserve(pending.size());
  for (const Pending& each : pending) writes.emplace_back(each.attempt, each.mode);
  RunThroughStore(
      m_context.commits,
      [writes = std::move(writes)](Store& store) {
        std::vector<AttemptWriteStatus> statuses;
        statuses.reserve(writes.size());
        for (const auto& [attempt, mode] : writes) {
          statuses.push_back(store.WriteAttempt(attempt, mode));
        }
        return statuses;
      },
      [pending = std::move(pending)](const std::vector<AttemptWriteStatus>& statuses) {
        Written(pending, statuses);
      },
      [](const std::exception& error) {
        // The next report notes the attempt again; until then the local journal holds it.
        Log::Error("the attempts of the last second could not be written: {}", error.what());
      });
}

void AttemptRecorder::Written(const std::vector<Pending>& pending,
                              const std::vector<AttemptWriteStatus>& statuses) {
  // Pairs statuses with connections only as far as both lists go.
  for (std::size_t index = 0; index < pending.size() && index < statuses.size(); ++index) {
    const std::shared_ptr<ClientChannel> connection = pending[index].connection.lock();
    if (!connection) continue;
    SessionState& session = connection->Session();
    const AttemptRecord& attempt = pending[index].attempt;
    // The connection may have opened another test or signed in again since.
    if (session.testId != attempt.testId || session.signInGeneration != attempt.signIn) continue;
    switch (statuses[index]) {
      case AttemptWriteStatus::Written:
        session.attemptKept = true;
        break;
      case AttemptWriteStatus::NewerSignIn:
        Log::Warn(
            "{}: a newer sign-in of {} has taken over test '{}'; this one's answers are "
            "no longer kept",
            connection->PeerText(), session.userName, session.testId);
        // Later batches skip this session, so its answers stop being written.
        session.attemptSuperseded = true;
        break;
      case AttemptWriteStatus::Closed:
      case AttemptWriteStatus::NotFound:
        break;
    }
  }
}

void AttemptRecorder::Boot(ClientChannel& connection) {
  SessionState& session = connection.Session();
  if (session.testId.empty()) return;
  // bootedFrom is set for every open test, even one that is then not written because it is scored
  // or its sign-in generation is zero.
  session.bootedFrom = session.testId;
  if (session.signInGeneration == 0 || session.testScored) return;
  const AttemptRecord attempt = Snapshot(session, AttemptState::Booted);
  const AttemptWriteMode mode = ModeFor(session);
  // Written at once rather than batched, and in the Booted state.
  RunThroughStore(
      m_context.commits,
      [attempt, mode](Store& store) { return store.WriteAttempt(attempt, mode); },
      [attempt](AttemptWriteStatus status) {
        if (status == AttemptWriteStatus::Written) {
          Log::Info("the attempt of {} at test '{}' ends as booted", attempt.userName,
                    attempt.testId);
        }
      },
      [](const std::exception& error) {
        Log::Error("a booted attempt could not be written: {}", error.what());
      });
}

}  // namespace orvane::server
