#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/HeldRequest.h"
#include "server/service/dispatch/Request.h"
#include "server/store/StoreQueue.h"

namespace orvane::server {

/// Runs `work(store)` through the queue (the context's `commits` or `reads`), then on the io
/// thread calls `finish(result)`, or `finish()` for work that returns nothing; when the work
/// throws, or `finish` does, `failed(error)` runs instead. For work that belongs to no request
/// (a feed's rows): whatever is handed to one queue finishes in the order it was handed. The
/// work runs on the queue's own thread, so it captures copies and never touches what the io
/// thread owns.
template <typename Work, typename Finish, typename Failed>
void RunThroughStore(StoreQueue& queue, Work work, Finish finish, Failed failed) {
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
  queue.Run(std::move(job), [outcome, finish = std::move(finish),
                             failed = std::move(failed)](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
      if constexpr (kNoResult) {
        finish();
      } else {
        finish(std::move(**outcome));
      }
    } catch (const std::exception& error) {
      failed(error);
    }
  });
}

/// Runs `work(store)` through the queue for the request, then on the io thread calls
/// `finish(request, result)`, or `finish(request)` for work that returns nothing: for a change,
/// the reply that tells the client it is on disk. While the queue works on a thread of its own
/// the request is held, so the sender's later requests wait and none overtakes it; `finish` may
/// hold it again for a next step (another store step, the hashing pool). A sender gone
/// meanwhile is owed nothing. When the work fails, or `finish` throws, `failed(request, error)`
/// answers instead, so a request never stays held, even in a step no dispatcher stands around.
/// Steps chain this way: a sign-in is a read, a password check on the hashing pool, a change,
/// a read and the reply, and nothing the client sent later overtakes any of them. A change that
/// depends on what it reads (a withdrawal, a deletion) does its reading inside the change, in
/// the commit thread's transaction, so no other change comes between.
template <typename Work, typename Finish, typename Failed>
void StoreThen(StoreQueue& queue, Request& request, Work work, Finish finish, Failed failed) {
  // Reaches the request once the work is done: at once for a queue that runs in place, else
  // through the held request on the io thread.
  using Step = std::function<void(Request & current)>;
  std::function<void(const Step& step)> reach;
  if (queue.Later()) {
    reach = [held = HeldRequest::Hold(request)](const Step& step) { held.Resume(step); };
  } else {
    reach = [&request](const Step& step) { step(request); };
  }
  RunThroughStore(
      queue, std::move(work),
      [reach, finish = std::move(finish), failed](auto&&... result) {
        reach([&](Request& current) {
          try {
            finish(current, std::forward<decltype(result)>(result)...);
          } catch (const std::exception& error) {
            failed(current, error);
          }
        });
      },
      [reach, failed](const std::exception& error) {
        reach([&](Request& current) { failed(current, error); });
      });
}

/// As above; a failure gets the reply a handler that throws gets.
template <typename Work, typename Finish>
void StoreThen(StoreQueue& queue, Request& request, Work work, Finish finish) {
  StoreThen(queue, request, std::move(work), std::move(finish), &ReplyFailed);
}

}  // namespace orvane::server
