#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "server/service/clients/ClientChannel.h"

namespace orvane::server {

/// Every connected client of this process. The services that reach clients other than a
/// request's sender find them through the ClusterClients, which are fed from here. It refers to
/// each client without owning it. Services that keep clients in tables of their own listen for
/// departures: a client departs when it signs out, signs in as someone else, or disconnects.
/// Everything runs on the io thread.
class ClientDirectory {
 public:
  using DepartureListener = std::function<void(const ClientChannel& client)>;

  void Connected(const std::shared_ptr<ClientChannel>& client);
  /// Announces the departure, then forgets the client.
  void Disconnected(const ClientChannel& client);
  /// Announces the departure of the signed-in user; the connection stays listed.
  void SignedOut(const ClientChannel& client);
  void OnDeparture(DepartureListener listener);
  /// Told of a departure after every OnDeparture listener: the ClusterClients relay it from
  /// there, once the services have forgotten what the connection itself asked for (its
  /// subscriptions), so that it hears nothing of its own departure.
  void AfterDeparture(DepartureListener listener);

  /// The listed connection, or nullptr once it has gone.
  std::shared_ptr<ClientChannel> Find(const ClientChannel& client) const;

 private:
  std::unordered_map<const ClientChannel*, std::weak_ptr<ClientChannel>> m_clients;
  std::vector<DepartureListener> m_listeners;
  std::vector<DepartureListener> m_lastListeners;
};

}  // namespace orvane::server
