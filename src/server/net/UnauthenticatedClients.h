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
/// sends "Init" at once. The one making room is set aside, to be closed a moment later
/// (SetAside): a machine that reopens whatever is closed would otherwise be closed and reopen
/// without pause, and its classmates would wait behind that.
class UnauthenticatedClients {
 public:
  explicit UnauthenticatedClients(std::size_t maxPerAddress) : m_maxPerAddress(maxPerAddress) {}

  /// Whether one more connection from this address may wait to sign in.
  bool HasRoom(const asio::ip::address& address) const;
  void Add(const asio::ip::address& address, Connection* connection);
  /// Forgets a connection, waiting or set aside.
  void Remove(const asio::ip::address& address, Connection* connection);
  /// The address's connection that began to wait first among those that have sent no message
  /// whole; nullptr when every one has.
  Connection* OldestSilent(const asio::ip::address& address) const;
  /// Takes a waiting connection out of the count, to be closed soon. An address holds no more
  /// connections set aside than it may have waiting: beyond that the oldest set aside is
  /// returned, to be closed at once.
  Connection* SetAside(const asio::ip::address& address, Connection* connection);

 private:
  std::size_t m_maxPerAddress;
  struct Connections {
    std::list<Connection*> waiting;
    std::list<Connection*> setAside;
  };
  std::unordered_map<asio::ip::address, Connections> m_addresses;
};

}  // namespace orvane::server
