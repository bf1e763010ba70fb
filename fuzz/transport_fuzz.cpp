// Feeds arbitrary bytes to the receiving side of the transport, cut into reads at
// places the input itself chooses, and checks that every message it reports is
// self-consistent. Nothing the peer sends may crash it or make it grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/transport/NetData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  orvane::NetData net("c");
  net.DataComplete = [](const orvane::CommandMessage& message) {
    if (message.pID.empty()) std::abort();
  };
  net.DataStatus = [](const orvane::DataPacket& packet, std::int32_t received, std::int32_t total) {
    if (received >= total || received != static_cast<std::int32_t>(packet.Data().size()))
      std::abort();
  };
  net.DataError = [] {};

  // The first byte picks the read size, so the fuzzer explores cuts at every place.
  if (size == 0) return 0;
  const std::size_t readSize = 1 + bytes[0] % 64;
  std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  while (!text.empty()) {
    const std::size_t take = text.size() < readSize ? text.size() : readSize;
    net.ProcessIncoming(text.substr(0, take));
    text.remove_prefix(take);
  }
  if (net.Count() > orvane::NetData::kMaxOpenIncoming) std::abort();
  return 0;
}
