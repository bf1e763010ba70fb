#include "server/security/HashingPool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace orvane::server {
namespace {

void LowerThisThreadsPriority() {
  // On Linux each thread has a nice value of its own, set through its thread id. When it cannot
  // be lowered, hashing runs as before; only the others' latency pays.
  const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()),
              std::min(current + HashingPool::kNiceIncrement, 19));
}

}  // namespace

std::size_t HashingPool::DefaultThreads() {
  return std::max(1U, std::thread::hardware_concurrency() / 2);
}

HashingPool::HashingPool(std::size_t threads) {
  for (std::size_t i = 0; i < threads; ++i) m_workers.emplace_back([this] { Work(); });
}

HashingPool::~HashingPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

void HashingPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
}

void HashingPool::Work() {
  LowerThisThreadsPriority();
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      if (m_jobs.empty()) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    job();
  }
}

}  // namespace orvane::server
