/*
 * Lists connections by address through weak pointers, without owning them, and tells departure
 * listeners in two rounds: every OnDeparture listener first, then every AfterDeparture one.
 */
#include "server/service/clients/ClientDirectory.h"

namespace orvane::server {

void ClientDirectory::Connected(const std::shared_ptr<ClientChannel>& client) {
  m_clients[client.get()] = client;
}

void ClientDirectory::Disconnected(const ClientChannel& client) {
  // An unlisted or already disconnected client announces nothing, so a departure is not told
  // twice.
  if (!m_clients.contains(&client)) return;
  // Announced before erasing, so the entry is still listed while the listeners run.
  SignedOut(client);
  m_clients.erase(&client);
}

void ClientDirectory::SignedOut(const ClientChannel& client) {
  for (const DepartureListener& listener : m_listeners) listener(client);
  for (const DepartureListener& listener : m_lastListeners) listener(client);
}

void ClientDirectory::OnDeparture(DepartureListener listener) {
  m_listeners.push_back(std::move(listener));
}

void ClientDirectory::AfterDeparture(DepartureListener listener) {
  m_lastListeners.push_back(std::move(listener));
}

std::shared_ptr<ClientChannel> ClientDirectory::Find(const ClientChannel& client) const {
  const auto found = m_clients.find(&client);
  // nullptr both for an unlisted client and for one whose last owner has released it.
  return found == m_clients.end() ? nullptr : found->second.lock();
}

}  // namespace orvane::server
