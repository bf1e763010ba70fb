#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/service/ActivityNotifier.h"
#include "server/service/ClientChannel.h"
#include "server/service/ClientDirectory.h"
#include "server/service/RelayTopics.h"

namespace orvane::server {

/// Every signed-in client of every server process on the database, as the services whose state
/// is kept alike in all of them see him (the chat). A local client's sign-in and his departure
/// are relayed, and each process, this one included, adds or drops him when it hears it: every
/// process holds the same clients in the same order at the same point of the relay's messages.
/// A client of another process is a RemoteClient here; a process that stops takes its clients
/// with it. Everything runs on the io thread.
class ClusterClients {
 public:
  using Clients = std::vector<std::shared_ptr<ClientChannel>>;
  using DepartureListener = std::function<void(const ClientChannel& client)>;

  ClusterClients(RelayTopics& topics, ClientDirectory& directory, ActivityNotifier& activity);

  /// Told, in the relay's order, that a sign-in is over: he signed out or in as someone else,
  /// lost his connection, or his process stopped.
  void OnDeparture(DepartureListener listener);
  /// The clients signed in as this user (letter case ignored), first signed in first.
  Clients SignedInAs(std::string_view userName) const;
  /// The cluster-wide name of the local client's present sign-in; empty when he has none.
  std::string NameOf(const ClientChannel& client) const;
  /// The client of that name, of this process or another; nullptr once he has departed.
  std::shared_ptr<ClientChannel> Find(const std::string& name) const;

 private:
  struct Entry {
    std::uint64_t order;
    std::shared_ptr<ClientChannel> client;
  };

  void SignedIn(const ClientChannel& client);
  void Departed(const ClientChannel& client);
  void HeardArrival(const RelayTopics::Fields& fields);
  void HeardDeparture(const std::string& name);
  void ProcessGone(const std::string& processId);

  RelayTopics& m_topics;
  ClientDirectory& m_directory;
  std::string m_namePrefix;  // this process's id and a dot
  std::uint64_t m_nextSignIn = 0;
  std::uint64_t m_nextOrder = 0;
  /// The local clients by the name of their sign-in, from its start until its departure is
  /// published.
  std::unordered_map<const ClientChannel*, std::string> m_localNames;
  /// Local clients whose arrival is relayed but not yet heard.
  std::unordered_map<std::string, std::shared_ptr<ClientChannel>> m_arriving;
  std::map<std::string, Entry> m_clients;  // by name
  std::vector<DepartureListener> m_listeners;
};

}  // namespace orvane::server
