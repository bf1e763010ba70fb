#pragma once

#include <utility>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "server/store/StoreQueue.h"

namespace orvane::server::testing {

/// A queue of store work that runs each job at once but hands its completion to the io queue,
/// which the test runs when it chooses, as from a store thread that is quick while the io
/// thread is busy: for tests of what happens while a request or a feed waits for the store (the
/// sender's next requests, a client who leaves, another client's events meanwhile).
/// Completions come in the order the jobs did.
class DeferredStoreQueue : public StoreQueue {
 public:
  DeferredStoreQueue(asio::io_context& io, Store& store, StoreWork work)
      : m_io(io), m_store(store), m_work(work) {}

  bool Later() const override { return true; }
  void Run(Store::Change job, Done done) override {
    asio::post(
        m_io, [done = std::move(done),
               failure = RunOnStore(m_store, m_work, {std::move(job)}).front()] { done(failure); });
  }

 private:
  asio::io_context& m_io;
  Store& m_store;
  StoreWork m_work;
};

}  // namespace orvane::server::testing
