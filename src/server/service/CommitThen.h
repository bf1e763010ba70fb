#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// Commits `change(store)` through the server's commit queue, then on the io thread calls
/// `finish(request, result)`, or `finish(request)` for a change that returns nothing: the
/// reply that tells the client his change is on disk. While the queue commits on a thread of
/// its own the request is held, so the sender's later requests wait and none overtakes it; a
/// sender gone meanwhile is owed nothing. A change that fails is answered as a handler that
/// throws is.
template <typename Change, typename Finish>
void CommitThen(ServerContext& context, Request& request, Change change, Finish finish) {
  using Result = std::invoke_result_t<Change&, Store&>;
  constexpr bool kNoResult = std::is_void_v<Result>;
  using Kept = std::conditional_t<kNoResult, std::monostate, Result>;
  auto outcome = std::make_shared<std::optional<Kept>>();
  Store::Change job = [change = std::move(change), outcome](Store& store) mutable {
    if constexpr (kNoResult) {
      change(store);
      outcome->emplace();
    } else {
      outcome->emplace(change(store));
    }
  };
  auto complete = [outcome, finish = std::move(finish)](Request& done) {
    if constexpr (kNoResult) {
      finish(done);
    } else {
      finish(done, std::move(**outcome));
    }
  };
  if (!context.commits.Later()) {
    std::exception_ptr failure;
    context.commits.Commit(std::move(job),
                           [&failure](std::exception_ptr error) { failure = error; });
    if (failure) std::rethrow_exception(failure);
    complete(request);
    return;
  }
  context.commits.Commit(std::move(job), [held = request.Hold(), complete = std::move(complete)](
                                             std::exception_ptr failure) {
    held.Resume([&](Request& resumed) {
      if (!failure) {
        complete(resumed);
        return;
      }
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& error) {
        ReplyFailed(resumed, error);
      }
    });
  });
}

}  // namespace orvane::server
