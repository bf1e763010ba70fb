#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/service/ClientChannel.h"

namespace orvane::server {

/// Every connected client of this process. The services that reach clients other than a
/// request's sender find them through the ClusterClients, which are fed from here. It refers to
/// each client without owning it. Services that keep clients in tables of their own listen for
/// departures: a client departs when it signs out, signs in as someone else, or disconnects.
/// Everything runs on the io thread.
class ClientDirectory {
 public:
  using DepartureListener = std::function<void(const ClientChannel& client)>;
  using Clients = std::vector<std::shared_ptr<ClientChannel>>;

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

  /// The clients signed in as this user (letter case ignored), oldest connection first.
  Clients SignedInAs(std::string_view userName) const;
  /// The listed connection, or nullptr once it has gone.
  std::shared_ptr<ClientChannel> Find(const ClientChannel& client) const;

 private:
  Clients SignedInWhere(const std::function<bool(const SessionState& session)>& matches) const;

  struct Entry {
    std::uint64_t order;
    std::weak_ptr<ClientChannel> client;
  };
  std::unordered_map<const ClientChannel*, Entry> m_clients;
  std::uint64_t m_nextOrder = 0;
  std::vector<DepartureListener> m_listeners;
  std::vector<DepartureListener> m_lastListeners;
};

}  // namespace orvane::server
