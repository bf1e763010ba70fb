#pragma once

#include <cstddef>
#include <unordered_map>

#include <asio/ip/address.hpp>

namespace orvane::server {

/// The connections not signed in, counted per address, so that one address cannot hold every
/// connection slot with clients that never sign in. Signed-in connections are not counted: a
/// hall of students behind one address is held back only while they are typing their names.
class UnauthenticatedClients {
 public:
  explicit UnauthenticatedClients(std::size_t maxPerAddress) : m_maxPerAddress(maxPerAddress) {}

  /// Whether one more connection from this address may wait to sign in.
  bool HasRoom(const asio::ip::address& address) const;
  void Add(const asio::ip::address& address);
  void Remove(const asio::ip::address& address);

 private:
  std::size_t m_maxPerAddress;
  std::unordered_map<asio::ip::address, std::size_t> m_counts;
};

}  // namespace orvane::server
