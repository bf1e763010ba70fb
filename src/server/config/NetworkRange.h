#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <asio/ip/address.hpp>

namespace orvane::server {

/// A block of client addresses written as CIDR ("10.1.0.0/16", "::1/128"); a bare address is
/// a block of one. IPv4 clients that reach an IPv6 socket as mapped addresses still match
/// IPv4 blocks.
class NetworkRange {
 public:
  /// Reads a CIDR text; nothing when the address or the prefix length is not valid.
  static std::optional<NetworkRange> Parse(std::string_view text);

  bool Contains(const asio::ip::address& address) const;

  bool operator==(const NetworkRange&) const = default;

 private:
  NetworkRange(bool isV4, std::array<unsigned char, 16> bytes, unsigned prefixLength)
      : m_isV4(isV4), m_bytes(bytes), m_prefixLength(prefixLength) {}

  bool m_isV4;
  std::array<unsigned char, 16> m_bytes;
  unsigned m_prefixLength;
};

}  // namespace orvane::server
