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
/// The workers run at a lower priority than the io thread: a hash takes a core for hundreds of
/// milliseconds, and a burst of sign-ins must not make every other client's replies wait.
class HashingPool {
 public:
  /// How much nicer than the process a worker runs (the kernel caps the result at 19).
  static constexpr int kNiceIncrement = 10;

  /// A worker for every two cores: at its lower priority a worker takes only what the others
  /// leave, but many of them still crowd the io thread and the store threads out of a machine
  /// whose cores are shared (a burst of 500 sign-ins on eight workers of two real cores made the
  /// other takers' replies a second late).
  static std::size_t DefaultThreads();

  explicit HashingPool(std::size_t threads = DefaultThreads());
  /// Finishes the jobs already queued, then joins the workers.
  ~HashingPool();
  HashingPool(const HashingPool&) = delete;
  HashingPool& operator=(const HashingPool&) = delete;

  void Post(std::function<void()> job);
  std::size_t Threads() const { return m_workers.size(); }

 private:
  void Work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace orvane::server
