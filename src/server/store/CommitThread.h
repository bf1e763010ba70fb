#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/CommitQueue.h"

namespace orvane::server {

/// Commits on a thread of its own, over a store of its own on the same database, so the io
/// thread never waits for the disk. What comes in while a commit runs is committed together
/// in the next one: one wait for the disk serves every change in it, however many clients
/// sent them. Each `done` is handed to `post` (to run on the io thread) once its change is on
/// disk.
class CommitThread : public CommitQueue {
 public:
  using Post = std::function<void(std::function<void()>)>;

  CommitThread(std::unique_ptr<Store> store, Post post);
  /// Commits what is still queued, then stops.
  ~CommitThread() override;
  CommitThread(const CommitThread&) = delete;
  CommitThread& operator=(const CommitThread&) = delete;

  bool Later() const override { return true; }
  void Commit(Store::Change change, Done done) override;

 private:
  void Run();

  std::unique_ptr<Store> m_store;
  Post m_post;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<Store::Change> m_changes;
  std::vector<Done> m_dones;
  bool m_stopping = false;
  // Last, so that it starts once everything it uses is in place.
  std::thread m_thread;
};

}  // namespace orvane::server
