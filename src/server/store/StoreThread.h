#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/StoreQueue.h"

namespace orvane::server {

/// Runs store work on a thread of its own, over a store of its own on the same database, so
/// the io thread never waits for the disk. What comes in while the thread is busy is taken
/// together next: for commits, one wait for the disk serves every change in it, however many
/// clients sent them. Each `done` is handed to `post` (to run on the io thread) once its job is
/// done, for a change once it is on disk.
class StoreThread : public StoreQueue {
 public:
  using Post = std::function<void(std::function<void()>)>;

  StoreThread(std::unique_ptr<Store> store, StoreWork work, Post post);
  /// Finishes what is still queued, then stops.
  ~StoreThread() override;
  StoreThread(const StoreThread&) = delete;
  StoreThread& operator=(const StoreThread&) = delete;

  bool Later() const override { return true; }
  void Run(Store::Change job, Done done) override;

 private:
  void Serve();

  std::unique_ptr<Store> m_store;
  StoreWork m_work;
  Post m_post;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<Store::Change> m_jobs;
  std::vector<Done> m_dones;
  bool m_stopping = false;
  // Last, so that it starts once everything it uses is in place.
  std::thread m_thread;
};

}  // namespace orvane::server
