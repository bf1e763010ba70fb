#pragma once

#include <utility>

#include <asio/post.hpp>

#include "server/service/Request.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// Holds the request, runs `work` (slow work such as password hashing, which must not stall
/// the io thread) on the hashing pool, and back on the io thread calls `finish(request,
/// result)`, then lets the sender's next requests through. A sender that has gone meanwhile
/// is owed nothing: `finish` does not run. `finish` answers its own failures, since no
/// dispatcher stands around it any more.
template <typename Work, typename Finish>
void RunOnHashingPool(ServerContext& context, Request& request, Work work, Finish finish) {
  context.hashing.Post([&io = context.io, held = request.Hold(), work = std::move(work),
                        finish = std::move(finish)] {
    auto result = work();
    asio::post(io, [held, result = std::move(result), finish] {
      held.Resume([&](Request& resumed) { finish(resumed, result); });
    });
  });
}

}  // namespace orvane::server
