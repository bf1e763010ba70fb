#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/service/cluster/ClusterClients.h"
#include "server/service/cluster/RelayTopics.h"
#include "server/service/dispatch/Dispatcher.h"
#include "server/service/dispatch/HeldRequest.h"

namespace orvane::server {

/// The requests of a service whose state is kept alike in every server process (the chat's
/// channels, the help-desk queue): the dispatcher checks who may ask as usual, then instead of
/// running the handler at once the request is relayed with its sender's cluster name, and every
/// process runs the handler when it hears it, for the sender's ClusterMember: his replies reach
/// his connection in his own process and go nowhere elsewhere, so each reaches him once. While
/// the relay is shared the sender's later requests wait until his own process has heard this
/// one, so none overtakes it.
class ClusterRoutes {
 public:
  ClusterRoutes(RelayTopics& topics, ClusterClients& clients, Dispatcher& dispatcher)
      : m_topics(topics), m_clients(clients), m_dispatcher(dispatcher) {
    topics.Subscribe("request", [this](const RelayTopics::Fields& fields) { Heard(fields); });
    topics.Subscribe("requests before",
                     [this](const RelayTopics::Fields& fields) { HeardMarker(fields); });
    clients.OnRejoined([this] {
      m_topics.Publish("requests before",
                       {m_topics.Relay().ProcessId(), std::to_string(m_nextRequest)});
    });
  }

  void Add(const std::string& code, Access access, Dispatcher::Handler handler);

  /// Keeps the requests heard from now on, unrun, until ReleaseHeard runs them in their order:
  /// a process that has just started holds them until it has the state they change.
  void HoldHeard() { m_holding = true; }
  void ReleaseHeard();

 private:
  void Relay(Request& request);
  void Heard(const RelayTopics::Fields& fields);
  /// This process heard the relay again: of its requests published before, those not heard by
  /// the time it hears its own marker are lost to it, and their senders are let through.
  void HeardMarker(const RelayTopics::Fields& fields);

  RelayTopics& m_topics;
  ClusterClients& m_clients;
  Dispatcher& m_dispatcher;
  std::unordered_map<std::string, Dispatcher::Handler> m_handlers;
  /// This process's requests relayed and not yet heard, by their number.
  std::unordered_map<std::uint64_t, HeldRequest> m_held;
  std::uint64_t m_nextRequest = 0;
  bool m_holding = false;
  /// What was heard while holding, in its order.
  std::vector<std::function<void()>> m_heardWhileHolding;
};

}  // namespace orvane::server
