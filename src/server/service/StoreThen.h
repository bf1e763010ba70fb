#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "server/service/Dispatcher.h"
#include "server/service/Request.h"
#include "server/store/StoreQueue.h"

namespace orvane::server {

/// Runs `work(store)` through the queue (the context's `commits` or `reads`), then on the io
/// thread calls `finish(request, result)`, or `finish(request)` for work that returns nothing:
/// for a change, the reply that tells the client it is on disk. While the queue works on a
/// thread of its own the request is held, so the sender's later requests wait and none
/// overtakes it; a sender gone meanwhile is owed nothing. Work that fails is answered as a
/// handler that throws is.
template <typename Work, typename Finish>
void StoreThen(StoreQueue& queue, Request& request, Work work, Finish finish) {
  using Result = std::invoke_result_t<Work&, Store&>;
  constexpr bool kNoResult = std::is_void_v<Result>;
  using Kept = std::conditional_t<kNoResult, std::monostate, Result>;
  auto outcome = std::make_shared<std::optional<Kept>>();
  Store::Change job = [work = std::move(work), outcome](Store& store) mutable {
    if constexpr (kNoResult) {
      work(store);
      outcome->emplace();
    } else {
      outcome->emplace(work(store));
    }
  };
  auto complete = [outcome, finish = std::move(finish)](Request& done) {
    if constexpr (kNoResult) {
      finish(done);
    } else {
      finish(done, std::move(**outcome));
    }
  };
  if (!queue.Later()) {
    std::exception_ptr failure;
    queue.Run(std::move(job), [&failure](std::exception_ptr error) { failure = error; });
    if (failure) std::rethrow_exception(failure);
    complete(request);
    return;
  }
  queue.Run(std::move(job),
            [held = request.Hold(), complete = std::move(complete)](std::exception_ptr failure) {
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
