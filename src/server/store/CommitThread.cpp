#include "server/store/CommitThread.h"

#include <utility>

namespace orvane::server {

CommitThread::CommitThread(std::unique_ptr<Store> store, Post post)
    : m_store(std::move(store)), m_post(std::move(post)), m_thread([this] { Run(); }) {}

CommitThread::~CommitThread() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void CommitThread::Commit(Store::Change change, Done done) {
  {
    const std::lock_guard lock(m_mutex);
    m_changes.push_back(std::move(change));
    m_dones.push_back(std::move(done));
  }
  m_wake.notify_one();
}

void CommitThread::Run() {
  std::vector<Store::Change> changes;
  std::vector<Done> dones;
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_changes.empty(); });
      if (m_changes.empty()) return;
      changes.swap(m_changes);
      dones.swap(m_dones);
    }
    const std::vector<std::exception_ptr> failures = m_store->CommitTogether(changes);
    for (std::size_t index = 0; index < dones.size(); ++index) {
      m_post([done = std::move(dones[index]), failure = failures[index]] { done(failure); });
    }
    changes.clear();
    dones.clear();
  }
}

}  // namespace orvane::server
