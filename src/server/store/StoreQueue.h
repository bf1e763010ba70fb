#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "server/store/Store.h"

namespace orvane::server {

/// What a queue of store work does with what it is given.
enum class StoreWork {
  /// Changes a client must not hear of before they are on disk (scores, session saves,
  /// withdrawals): committed together, each undone alone when it fails.
  Commits,
  /// Reads too large to make the io thread wait for (pictures): each on its own.
  Reads,
};

/// Runs the jobs on the store as `work` says; in each job's place, null or why it failed.
std::vector<std::exception_ptr> RunOnStore(Store& store, StoreWork work,
                                           const std::vector<Store::Change>& jobs);

/// Where store work that must not stall the io thread runs.
class StoreQueue {
 public:
  /// Told that the job is done (null), or why it failed (and, for a change, was undone).
  using Done = std::function<void(std::exception_ptr failure)>;

  virtual ~StoreQueue() = default;

  /// Whether `done` runs later, from the io thread's queue, rather than before Run returns.
  virtual bool Later() const = 0;
  virtual void Run(Store::Change job, Done done) = 0;
};

/// Runs each job at once on the io thread's store: for a database in memory, which no second
/// connection can share.
class StoreInPlace : public StoreQueue {
 public:
  StoreInPlace(Store& store, StoreWork work) : m_store(store), m_work(work) {}

  bool Later() const override { return false; }
  void Run(Store::Change job, Done done) override {
    done(RunOnStore(m_store, m_work, {std::move(job)}).front());
  }

 private:
  Store& m_store;
  StoreWork m_work;
};

}  // namespace orvane::server
