#pragma once

#include <utility>

#include <asio/post.hpp>

#include "server/service/dispatch/HeldRequest.h"
#include "server/service/dispatch/Request.h"
#include "server/service/dispatch/ServerContext.h"

namespace orvane::server {

/// Holds the request, runs `work` (slow work such as password hashing, which must not stall
/// the io thread) on the hashing pool, and back on the io thread calls `afterwards()`, then
/// `finish(request, result)`, then lets the sender's next requests through. A sender that has
/// gone meanwhile is owed nothing: `finish` does not run, but `afterwards` always does, so what
/// the work claimed is given back. `finish` answers its own failures, since no dispatcher
/// stands around it any more.
template <typename Work, typename Finish, typename Afterwards>
void RunOnHashingPool(ServerContext& context, Request& request, Work work, Finish finish,
                      Afterwards afterwards) {
  context.hashing.Post([&io = context.io, held = HeldRequest::Hold(request), work = std::move(work),
                        finish = std::move(finish), afterwards = std::move(afterwards)] {
    auto result = work();
    asio::post(io, [held, result = std::move(result), finish, afterwards] {
      afterwards();
      held.Resume([&](Request& resumed) { finish(resumed, result); });
    });
  });
}

template <typename Work, typename Finish>
void RunOnHashingPool(ServerContext& context, Request& request, Work work, Finish finish) {
  RunOnHashingPool(context, request, std::move(work), std::move(finish), [] {});
}

}  // namespace orvane::server
