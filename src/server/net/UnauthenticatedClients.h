#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include <asio/ip/address.hpp>

namespace orvane::server {

class Connection;

/// The connections not signed in, per address in the order they began to wait, so that one
/// address cannot hold every connection slot with clients that never sign in. Signed-in
/// connections are not counted: a hall of students behind one address is held back only while
/// they are typing their names.
///
/// When an address has no room left, the oldest of its connections that has sent nothing whole
/// makes room for a new one (OldestSilent): a machine that opens connections and trickles
/// bytes into them cannot keep a classmate behind the same address out, since a real client
/// sends "Init" at once.
class UnauthenticatedClients {
 public:
  explicit UnauthenticatedClients(std::size_t maxPerAddress) : m_maxPerAddress(maxPerAddress) {}

  /// Whether one more connection from this address may wait to sign in.
  bool HasRoom(const asio::ip::address& address) const;
  void Add(const asio::ip::address& address, Connection* connection);
  void Remove(const asio::ip::address& address, Connection* connection);
  /// The address's connection that began to wait first among those that have sent no message
  /// whole; nullptr when every one has.
  Connection* OldestSilent(const asio::ip::address& address) const;

 private:
  std::size_t m_maxPerAddress;
  std::unordered_map<asio::ip::address, std::list<Connection*>> m_waiting;
};

}  // namespace orvane::server
