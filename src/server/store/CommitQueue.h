#pragma once

#include <exception>
#include <functional>

#include "server/store/Store.h"

namespace orvane::server {

/// Where the changes a client must not hear of before they are on disk (scores, session saves,
/// withdrawals) are committed.
class CommitQueue {
 public:
  /// Told that the change is committed (null), or why it was undone.
  using Done = std::function<void(std::exception_ptr failure)>;

  virtual ~CommitQueue() = default;

  /// Whether `done` runs later, from the io thread's queue, rather than before Commit returns.
  virtual bool Later() const = 0;
  virtual void Commit(Store::Change change, Done done) = 0;
};

/// Commits each change at once, in a transaction of its own on the io thread's store: for a
/// database in memory, which no second connection can share.
class CommitInPlace : public CommitQueue {
 public:
  explicit CommitInPlace(Store& store) : m_store(store) {}

  bool Later() const override { return false; }
  void Commit(Store::Change change, Done done) override {
    done(m_store.CommitTogether({std::move(change)}).front());
  }

 private:
  Store& m_store;
};

}  // namespace orvane::server
