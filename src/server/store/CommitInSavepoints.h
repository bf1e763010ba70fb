#pragma once

#include <algorithm>
#include <exception>
#include <vector>

#include "server/store/Store.h"

namespace orvane::server {

/// Runs `changes` on `store` as Store::CommitTogether promises. `inTransaction(work)` runs the
/// work in a transaction, or in a savepoint when one is open, and undoes it when it throws;
/// `transactionLost()` tells that the outer transaction is gone (a full disk, a dropped
/// connection), after which nothing more is run and the commit fails for every change.
template <typename InTransaction, typename TransactionLost>
std::vector<std::exception_ptr> CommitInSavepoints(Store& store,
                                                   const std::vector<Store::Change>& changes,
                                                   InTransaction inTransaction,
                                                   TransactionLost transactionLost) {
  std::vector<std::exception_ptr> failures(changes.size());
  try {
    inTransaction([&] {
      for (std::size_t index = 0; index < changes.size(); ++index) {
        // What would follow a lost transaction would commit on its own, unlike the rest.
        if (transactionLost()) break;
        try {
          inTransaction([&] {
            changes[index](store);
            return true;
          });
        } catch (...) {
          failures[index] = std::current_exception();
        }
      }
      return true;
    });
  } catch (...) {
    std::fill(failures.begin(), failures.end(), std::current_exception());
  }
  return failures;
}

}  // namespace orvane::server
