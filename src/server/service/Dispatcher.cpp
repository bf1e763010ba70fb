/*
 * Routes each command message by its RequestCC to the handler registered for it, keeping the
 * access level of the route. A connection carrying an init refusal is answered with that refusal
 * and closed, whatever it asks. A command with no route, or one that needs a sign-in from a client
 * who has none, asks the client to log in first; the same case from a signed-in client is only
 * logged and gets no reply. A std::exception thrown by a handler is logged and answered with a
 * general error.
 */
#include "server/service/Dispatcher.h"

#include <spdlog/spdlog.h>

#include "server/LogText.h"
#include "server/net/Connection.h"
#include "server/store/Store.h"

namespace orvane::server {

void Dispatcher::Add(const std::string& code, Access access, Handler handler) {
  // Adding a code that is already registered replaces its route.
  m_routes[code] = Route{access, std::move(handler)};
}

void Dispatcher::Dispatch(Connection& connection, const CommandMessage& message) const {
  // A connection accepted over the limit is told why at its first request, whatever it is.
  if (const std::string& refusal = connection.Session().initRefusal; !refusal.empty()) {
    connection.Reply("Error->InitFailed", refusal, "");
    connection.CloseAfterSending();
    return;
  }
  auto found = m_routes.find(message.RequestCC);
  const bool signedIn = connection.Session().signedIn;
  // For a signed-out client an unknown code and a code that needs a sign-in get the same reply, so
  // neither shows which codes exist.
  if (found == m_routes.end() || (found->second.access == Access::SignedIn && !signedIn)) {
    if (signedIn) {
      spdlog::debug("{}: no handler for '{}'", connection.PeerText(), LogText(message.RequestCC));
    } else {
      connection.Reply("Error->Other", "", "Please log in first.");
    }
    return;
  }
  try {
    found->second.handler(connection, message);
  } catch (const std::exception& error) {
    spdlog::error("{}: '{}' failed: {}", connection.PeerText(), LogText(message.RequestCC),
                  error.what());
    connection.Reply("Error->Other", "", "The server could not complete the request.");
  }
}

}  // namespace orvane::server
