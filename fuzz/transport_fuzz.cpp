// Feeds arbitrary bytes to the receiving side of the transport, cut into reads at
// places the input itself chooses, and checks that every message it reports is
// self-consistent. Nothing the peer sends may crash it or make it grow without bound.
// The same bytes are then fed one character at a time, which takes every line through the
// general scanning rules, and must give the same messages and progress reports: how the
// reads are cut never changes what arrives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/transport/NetData.h"

namespace {

/// Everything the transport reported, in order.
std::vector<std::string> Receive(std::string_view text, std::size_t readSize) {
  std::vector<std::string> reports;
  orvane::NetData net("c");
  net.DataComplete = [&](const orvane::CommandMessage& message) {
    if (message.pID.empty()) std::abort();
    reports.push_back("complete " + message.pID + "\n" + message.RequestCC + "\n" +
                      message.RequestParam + "\n" + message.RequestData);
  };
  net.DataStatus = [&](const orvane::DataPacket& packet, std::int32_t received,
                       std::int32_t total) {
    if (received >= total || received != static_cast<std::int32_t>(packet.Data().size()))
      std::abort();
    reports.push_back("status " + packet.PacketID() + " " + std::to_string(received));
  };
  net.DataError = [&] { reports.push_back("error"); };
  while (!text.empty()) {
    const std::size_t take = text.size() < readSize ? text.size() : readSize;
    net.ProcessIncoming(text.substr(0, take));
    text.remove_prefix(take);
  }
  if (net.Count() > orvane::NetData::kMaxOpenIncoming) std::abort();
  return reports;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // The first byte picks the read size, so the fuzzer explores cuts at every place; its
  // highest values hand the rest over in one read, so long lines are scanned whole too.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const std::size_t readSize = bytes[0] >= 192 ? text.size() + 1 : 1 + bytes[0] % 64;
  if (Receive(text, readSize) != Receive(text, 1)) std::abort();
  return 0;
}
