#include "server/config/NetworkRange.h"

#include <charconv>
#include <string>

namespace orvane::server {
namespace {

// Both families are compared as byte strings; an IPv4 address fills the first four bytes.
std::array<unsigned char, 16> BytesOf(const asio::ip::address& address) {
  std::array<unsigned char, 16> bytes{};
  if (address.is_v4()) {
    auto v4 = address.to_v4().to_bytes();
    // The bytes after the first four stay zero, and Contains never reads them for an IPv4 range,
    // whose prefix is at most 32.
    std::copy(v4.begin(), v4.end(), bytes.begin());
  } else {
    bytes = address.to_v6().to_bytes();
  }
  return bytes;
}

asio::ip::address Unmapped(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address;
}

}  // namespace

std::optional<NetworkRange> NetworkRange::Parse(std::string_view text) {
  std::string_view addressText = text;
  std::optional<unsigned> prefix;
  if (auto slash = text.find('/'); slash != std::string_view::npos) {
    addressText = text.substr(0, slash);
    std::string_view prefixText = text.substr(slash + 1);
    unsigned value = 0;
    auto [end, error] =
        std::from_chars(prefixText.data(), prefixText.data() + prefixText.size(), value);
    if (prefixText.empty() || error != std::errc() || end != prefixText.data() + prefixText.size())
      return std::nullopt;
    prefix = value;
  }
  std::error_code error;
  asio::ip::address address = asio::ip::make_address(std::string(addressText), error);
  if (error) return std::nullopt;
  // A mapped block ("::ffff:10.0.0.0/104") is the IPv4 block with 96 bits fewer.
  if (address.is_v6() && address.to_v6().is_v4_mapped() && prefix) {
    if (*prefix < 96) return std::nullopt;
    *prefix -= 96;
  }
  address = Unmapped(address);
  const unsigned maxPrefix = address.is_v4() ? 32 : 128;
  // With no prefix the range is a single address: /32 for IPv4 and /128 for IPv6.
  const unsigned prefixLength = prefix.value_or(maxPrefix);
  if (prefixLength > maxPrefix) return std::nullopt;
  return NetworkRange(address.is_v4(), BytesOf(address), prefixLength);
}

bool NetworkRange::Contains(const asio::ip::address& candidate) const {
  const asio::ip::address address = Unmapped(candidate);
  // An IPv4 range never contains a native IPv6 address, and the other way round.
  if (address.is_v4() != m_isV4) return false;
  const auto bytes = BytesOf(address);
  unsigned remaining = m_prefixLength;
  // The loop stops once the prefix bits are used up, so a prefix of 0 matches every address of its
  // family. For /20, bytes 0 and 1 are compared whole and byte 2 under the mask 0xF0.
  for (std::size_t i = 0; remaining > 0; ++i) {
    const unsigned bits = remaining >= 8 ? 8 : remaining;
    // Here `bits` is 1 to 8. For 4 bits, 0xFF << 4 is 0xFF0, which the cast cuts to 0xF0.
    const auto mask = static_cast<unsigned char>(0xFF << (8 - bits));
    if ((bytes[i] & mask) != (m_bytes[i] & mask)) return false;
    remaining -= bits;
  }
  return true;
}

}  // namespace orvane::server
