/*
 * Lists this process's connections by address, each with a connection order and a weak reference,
 * and passes departures to two ordered lists of listeners. The lookups skip connections that have
 * gone, closed or not signed in, and return the rest oldest first by that order.
 */
#include "server/service/ClientDirectory.h"

#include <algorithm>

#include "core/util/KeyedCollection.h"

namespace orvane::server {

void ClientDirectory::Connected(const std::shared_ptr<ClientChannel>& client) {
  // A new connection takes the next order number, which later sorts the lookup results.
  m_clients[client.get()] = Entry{m_nextOrder++, client};
}

void ClientDirectory::Disconnected(const ClientChannel& client) {
  // An unknown or already forgotten client is ignored, so a second Disconnected call announces
  // nothing.
  if (!m_clients.contains(&client)) return;
  // Announcing before erasing lets the listeners still find the client through Find.
  SignedOut(client);
  m_clients.erase(&client);
}

void ClientDirectory::SignedOut(const ClientChannel& client) {
  for (const DepartureListener& listener : m_listeners) listener(client);
  // Every OnDeparture listener runs before any AfterDeparture listener, each list in the order it
  // was added.
  for (const DepartureListener& listener : m_lastListeners) listener(client);
}

void ClientDirectory::OnDeparture(DepartureListener listener) {
  m_listeners.push_back(std::move(listener));
}

void ClientDirectory::AfterDeparture(DepartureListener listener) {
  m_lastListeners.push_back(std::move(listener));
}

ClientDirectory::Clients ClientDirectory::SignedInAs(std::string_view userName) const {
  // Both names are case-folded, so "Ana" and "ana" match the same sessions.
  const std::string folded = FoldKey(userName);
  return SignedInWhere(
      [&folded](const SessionState& session) { return FoldKey(session.userName) == folded; });
}

std::shared_ptr<ClientChannel> ClientDirectory::Find(const ClientChannel& client) const {
  const auto found = m_clients.find(&client);
  // lock() yields nullptr once the last owner has released the connection, even while its entry is
  // still listed.
  return found == m_clients.end() ? nullptr : found->second.client.lock();
}

ClientDirectory::Clients ClientDirectory::SignedInWhere(
    const std::function<bool(const SessionState& session)>& matches) const {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<ClientChannel>>> found;
  for (const auto& [pointer, entry] : m_clients) {
    std::shared_ptr<ClientChannel> client = entry.client.lock();
    // A connection that has been released, has closed or is not signed in is left out whatever its
    // session holds.
    if (!client || client->IsClosed() || !client->Session().signedIn) continue;
    if (matches(client->Session())) found.emplace_back(entry.order, std::move(client));
  }
  // The map holds no order of its own, so results are sorted by connection order: orders 5 and 2
  // come back as 2, then 5.
  std::sort(found.begin(), found.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
  Clients clients;
  for (auto& [order, client] : found) clients.push_back(std::move(client));
  return clients;
}

}  // namespace orvane::server
