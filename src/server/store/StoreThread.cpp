/*
 * Takes store jobs from any thread under a mutex and runs them in batches on a worker thread that
 * owns the store. Each job's done callback goes to the post callback with that job's failure.
 */
#include "server/store/StoreThread.h"

#include <utility>

namespace orvane::server {

StoreThread::StoreThread(std::unique_ptr<Store> store, StoreWork work, Post post)
    : m_store(std::move(store)),
      m_work(work),
      m_post(std::move(post)),
      m_thread([this] { Serve(); }) {}

StoreThread::~StoreThread() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void StoreThread::Run(Store::Change job, Done done) {
  {
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_dones.push_back(std::move(done));
  }
  m_wake.notify_one();
}

void StoreThread::Serve() {
  std::vector<Store::Change> jobs;
  std::vector<Done> dones;
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      // The wait ends with nothing queued only after stopping is set, so jobs queued before
      // destruction still run before the thread returns.
      if (m_jobs.empty()) return;
      // Swapping takes the whole backlog as one batch and leaves the member vectors empty, so new
      // jobs can queue while this batch runs without the lock.
      jobs.swap(m_jobs);
      dones.swap(m_dones);
    }
    const std::vector<std::exception_ptr> failures = RunOnStore(*m_store, m_work, jobs);
    for (std::size_t index = 0; index < dones.size(); ++index) {
      m_post([done = std::move(dones[index]), failure = failures[index]] { done(failure); });
    }
    jobs.clear();
    dones.clear();
  }
}

}  // namespace orvane::server
