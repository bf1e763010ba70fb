#include "server/service/dispatch/Dispatcher.h"

#include "core/transport/Commands.h"
#include "server/service/dispatch/StoreHealth.h"
#include "server/store/Store.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {

void ReplyFailed(Request& request, const std::exception& error) {
  // A store that refuses one request refuses the next hundred too: they are counted, and the
  // student is told what kind of failure it is.
  if (dynamic_cast<const StoreError*>(&error)) {
    StoreHealth::OfThisProcess().Refused(request.PeerText(), request.Message().RequestCC,
                                         error.what());
    request.Reply(kOtherErrorCommand, "", StoreHealth::kRefusalText);
    return;
  }
  Log::Error("{}: '{}' failed: {}", request.PeerText(), LogText(request.Message().RequestCC),
             error.what());
  request.Reply(kOtherErrorCommand, "", "The server could not complete the request.");
}

void Dispatcher::Add(const std::string& code, Access access, Handler handler) {
  m_routes[code] = Route{access, std::move(handler)};
}

void Dispatcher::Dispatch(Request& request) const {
  // A connection accepted over the limit is told why at its first request, whatever it is.
  if (const std::string& refusal = request.Session().initRefusal; !refusal.empty()) {
    request.Reply(kInitFailedCommand, refusal, "");
    request.CloseAfterSending();
    return;
  }
  const CommandMessage& message = request.Message();
  auto found = m_routes.find(message.RequestCC);
  const bool signedIn = request.Session().signedIn;
  if (found == m_routes.end() || (found->second.access != Access::Anyone && !signedIn)) {
    if (signedIn) {
      Log::Debug("{}: no handler for '{}'", request.PeerText(), LogText(message.RequestCC));
    } else {
      request.Reply(kOtherErrorCommand, "", "Please log in first.");
    }
    return;
  }
  if (found->second.access == Access::Administrator && !request.Session().IsStaff()) {
    Log::Warn("{}: {} may not send '{}'", request.PeerText(), request.Session().userName,
              LogText(message.RequestCC));
    request.Reply(kOtherErrorCommand, "", "You do not have permission to do that.");
    return;
  }
  try {
    found->second.handler(request);
  } catch (const std::exception& error) {
    ReplyFailed(request, error);
  }
}

}  // namespace orvane::server
