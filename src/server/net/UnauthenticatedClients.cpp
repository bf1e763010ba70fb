#include "server/net/UnauthenticatedClients.h"

#include <algorithm>

#include "server/net/Connection.h"

namespace orvane::server {

bool UnauthenticatedClients::HasRoom(const asio::ip::address& address) const {
  const auto found = m_waiting.find(address);
  return found == m_waiting.end() || found->second.size() < m_maxPerAddress;
}

void UnauthenticatedClients::Add(const asio::ip::address& address, Connection* connection) {
  m_waiting[address].push_back(connection);
}

void UnauthenticatedClients::Remove(const asio::ip::address& address, Connection* connection) {
  const auto found = m_waiting.find(address);
  if (found == m_waiting.end()) return;
  found->second.remove(connection);
  // Addresses are dropped when none waits, so the table holds only those waiting.
  if (found->second.empty()) m_waiting.erase(found);
}

Connection* UnauthenticatedClients::OldestSilent(const asio::ip::address& address) const {
  const auto found = m_waiting.find(address);
  if (found == m_waiting.end()) return nullptr;
  const auto silent = std::find_if(found->second.begin(), found->second.end(),
                                   [](const Connection* waiting) { return !waiting->SentWhole(); });
  return silent == found->second.end() ? nullptr : *silent;
}

}  // namespace orvane::server
