/*
 * Tracks raw Connection pointers per address in two lists. Waiting ones count against
 * m_maxPerAddress; set-aside ones are tracked only to bound how many there are. Add and SetAside
 * create entries on demand, and Remove erases an entry once both its lists are empty. Nothing here
 * frees a connection, so each must be removed before it is destroyed.
 */
#include "server/net/UnauthenticatedClients.h"

#include <algorithm>

#include "server/net/Connection.h"

namespace orvane::server {

bool UnauthenticatedClients::HasRoom(const asio::ip::address& address) const {
  const auto found = m_addresses.find(address);
  // An unknown address always has room. With a limit of 3, an address with three waiting
  // connections has none.
  return found == m_addresses.end() || found->second.waiting.size() < m_maxPerAddress;
}

void UnauthenticatedClients::Add(const asio::ip::address& address, Connection* connection) {
  m_addresses[address].waiting.push_back(connection);
}

void UnauthenticatedClients::Remove(const asio::ip::address& address, Connection* connection) {
  const auto found = m_addresses.find(address);
  if (found == m_addresses.end()) return;
  found->second.waiting.remove(connection);
  found->second.setAside.remove(connection);
  // Addresses are dropped when they hold none, so the table holds only those waiting.
  if (found->second.waiting.empty() && found->second.setAside.empty()) m_addresses.erase(found);
}

Connection* UnauthenticatedClients::OldestSilent(const asio::ip::address& address) const {
  const auto found = m_addresses.find(address);
  if (found == m_addresses.end()) return nullptr;
  const std::list<Connection*>& waiting = found->second.waiting;
  const auto silent = std::find_if(waiting.begin(), waiting.end(),
                                   [](const Connection* each) { return !each->SentWhole(); });
  return silent == waiting.end() ? nullptr : *silent;
}

Connection* UnauthenticatedClients::SetAside(const asio::ip::address& address,
                                             Connection* connection) {
  Connections& connections = m_addresses[address];
  connections.waiting.remove(connection);
  connections.setAside.push_back(connection);
  // With a limit of 2, a third connection set aside makes the list length 3, so the front (the
  // oldest) is returned to be closed at once. It stays listed until Remove.
  return connections.setAside.size() > m_maxPerAddress ? connections.setAside.front() : nullptr;
}

}  // namespace orvane::server
