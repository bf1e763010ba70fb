/*
 * Forwards what is sent to a member to his connection through a weak reference, so after Leave, or
 * once the connection is gone, every send does nothing; holds are counted apart so they can still
 * be undone after the sign-in ends.
 */
#include "server/service/cluster/ClusterMember.h"

namespace orvane::server {

void ClusterMember::Leave(bool disconnected) {
  m_connection.reset();
  m_disconnected = disconnected;
}

void ClusterMember::Reply(std::string_view code, std::string_view param, std::string_view data) {
  if (auto connection = m_connection.lock()) connection->Reply(code, param, data);
}

bool ClusterMember::CancelReply(std::string_view code) {
  auto connection = m_connection.lock();
  return connection && connection->CancelReply(code);
}

void ClusterMember::CloseAfterSending() {
  if (auto connection = m_connection.lock()) connection->CloseAfterSending();
}

// Counted only when a connection was there to hold; the last one held is what Resume resumes.
void ClusterMember::Hold() {
  auto connection = m_connection.lock();
  if (!connection) return;
  connection->Hold();
  m_heldConnection = connection;
  ++m_holds;
}

void ClusterMember::Resume() {
  // The connection it held is let go even once the sign-in is over.
  if (m_holds == 0) return;
  --m_holds;
  if (auto connection = m_heldConnection.lock()) connection->Resume();
}

// An empty address when no connection is left.
asio::ip::address ClusterMember::PeerAddress() const {
  auto connection = m_connection.lock();
  return connection ? connection->PeerAddress() : asio::ip::address();
}

}  // namespace orvane::server
