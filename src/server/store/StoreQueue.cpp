/*
 * Runs a batch of store jobs either through the store's own combined commit or one by one, giving
 * back one failure slot per job in job order.
 */
#include "server/store/StoreQueue.h"

namespace orvane::server {

std::vector<std::exception_ptr> RunOnStore(Store& store, StoreWork work,
                                           const std::vector<Store::Change>& jobs) {
  if (work == StoreWork::Commits) return store.CommitTogether(jobs);
  // Each slot starts as a null exception pointer, so a job that returns normally leaves its slot
  // null.
  std::vector<std::exception_ptr> failures(jobs.size());
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    try {
      jobs[index](store);
    } catch (...) {
      failures[index] = std::current_exception();
    }
  }
  return failures;
}

}  // namespace orvane::server
