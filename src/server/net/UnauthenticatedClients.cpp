#include "server/net/UnauthenticatedClients.h"

namespace orvane::server {

bool UnauthenticatedClients::HasRoom(const asio::ip::address& address) const {
  const auto found = m_counts.find(address);
  return found == m_counts.end() || found->second < m_maxPerAddress;
}

void UnauthenticatedClients::Add(const asio::ip::address& address) {
  ++m_counts[address];
}

void UnauthenticatedClients::Remove(const asio::ip::address& address) {
  const auto found = m_counts.find(address);
  if (found == m_counts.end()) return;
  // Addresses are dropped when their count reaches 0, so the table holds only those waiting.
  if (--found->second == 0) m_counts.erase(found);
}

}  // namespace orvane::server
