/*
 * Runs the handlers the services set, each inside a try so that a throw is logged and does not
 * leave the io thread's handler. Nothing runs once Stop was called or while no handler is set.
 */
#include "server/relay/RelayHandlers.h"

#include <exception>

#include "server/util/Log.h"

namespace orvane::server {

void RelayHandlers::Message(std::string_view payload) const {
  Run(m_message, payload, "a relayed message");
}

void RelayHandlers::ProcessGone(const std::string& processId) const {
  Run(m_processGone, processId, "the news of a stopped server process");
}

void RelayHandlers::Rejoined() const {
  if (m_stopped || !m_rejoined) return;
  try {
    m_rejoined();
  } catch (const std::exception& error) {
    Log::Error("relay: listening again could not be handled: {}", error.what());
  }
}

template <typename Handler, typename Argument>
void RelayHandlers::Run(const Handler& handler, const Argument& argument,
                        std::string_view what) const {
  // A message that comes while no handler is set, or after Stop, is dropped without a word in the
  // log.
  if (m_stopped || !handler) return;
  // One message a service cannot handle must not keep the next from being heard.
  try {
    handler(argument);
  } catch (const std::exception& error) {
    Log::Error("relay: {} could not be handled: {}", what, error.what());
  } catch (...) {
    Log::Error("relay: {} could not be handled", what);
  }
}

}  // namespace orvane::server
