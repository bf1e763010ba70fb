#pragma once

#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

#include "server/service/dispatch/Request.h"

namespace orvane::server {

/// Who may send a request. `Administrator` is a signed-in user with the administration
/// permission (flag 0); anyone else is refused with `kOtherErrorCommand`, and nothing happens.
enum class Access { Anyone, SignedIn, Administrator };

/// The table from command code (exact, case-sensitive) to the handler of one service.
/// Before login only the codes open to anyone are served; everything else gets
/// `kOtherErrorCommand`. After login, codes the server does not handle yet are dropped without a
/// reply, since the client sends progress reports that expect none.
/// What a handler that failed gets: the error logged, and `kOtherErrorCommand` to the sender.
void ReplyFailed(Request& request, const std::exception& error);

class Dispatcher {
 public:
  using Handler = std::function<void(Request& request)>;

  void Add(const std::string& code, Access access, Handler handler);
  /// Runs the message's handler; a storage failure is logged and answered with
  /// `kOtherErrorCommand`.
  void Dispatch(Request& request) const;

 private:
  struct Route {
    Access access;
    Handler handler;
  };
  std::unordered_map<std::string, Route> m_routes;
};

}  // namespace orvane::server
