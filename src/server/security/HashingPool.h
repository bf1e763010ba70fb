#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::server {

/// A few worker threads for slow work (password hashing) that must not stall the io thread.
/// A job runs on a worker; it hands its result back by posting to the io_context itself.
class HashingPool {
 public:
  explicit HashingPool(std::size_t threads = 2);
  /// Finishes the jobs already queued, then joins the workers.
  ~HashingPool();
  HashingPool(const HashingPool&) = delete;
  HashingPool& operator=(const HashingPool&) = delete;

  void Post(std::function<void()> job);

 private:
  void Work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace orvane::server
