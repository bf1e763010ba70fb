#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/service/ClientChannel.h"

namespace orvane::server {

/// Every connected client, as the services that reach clients other than a request's sender
/// see them (chat relays, the help-desk feed, the operator's messages). It refers to each
/// client without owning it. Services that keep clients in tables of their own listen for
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

  /// The clients signed in as this user (letter case ignored), oldest connection first.
  Clients SignedInAs(std::string_view userName) const;
  /// Every signed-in client, oldest connection first.
  Clients SignedIn() const;
  /// The signed-in clients whose open test is this one.
  Clients Taking(std::string_view testId) const;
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
};

}  // namespace orvane::server
