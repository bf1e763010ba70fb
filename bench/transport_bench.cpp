// Framing and reassembly of a 10 MB message, next to a memcpy of the same bytes measured in
// the same run, and replies owed to a slow reader. The goal is reassembly at no less than a quarter of memcpy's speed; the
// closing lines print each speed as a ratio of memcpy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "core/transport/NetData.h"

namespace {

constexpr std::size_t kMessageSize = 10 * 1024 * 1024;
// What one read of a socket typically returns.
constexpr std::size_t kReadSize = 64 * 1024;

std::string MessageData() {
  // The bytes of a compressed picture look random: every byte value about equally often, so
  // the letters of an opening line turn up every few hundred bytes and a CR LF every few
  // kilobytes. A fixed seed keeps every run on the same bytes.
  std::mt19937_64 generator(20261215);
  std::string data(kMessageSize, '\0');
  for (std::size_t i = 0; i < data.size(); i += sizeof(std::uint64_t)) {
    const std::uint64_t word = generator();
    std::memcpy(data.data() + i, &word, std::min(sizeof word, data.size() - i));
  }
  return data;
}

class WireCollector : public orvane::PacketSink {
 public:
  void Send(std::string_view frame) override {
    wire.append(frame);
    ++pending;
  }
  std::string wire;
  std::size_t pending = 0;
};

/// Sends the message through a transport, acknowledging every frame as a socket would.
std::string Frame(const std::string& data) {
  WireCollector socket;
  socket.wire.reserve(data.size() + data.size() / 16);
  orvane::NetData net("s");
  net.SetNetObj(&socket);
  net.SendData("Image->Data", "picture.png 10485760", data);
  while (socket.pending > 0) {
    --socket.pending;
    net.SendNextChunk("");
  }
  return std::move(socket.wire);
}

void BM_Memcpy(benchmark::State& state) {
  const std::string source = MessageData();
  std::vector<char> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_Framing(benchmark::State& state) {
  const std::string data = MessageData();
  for (auto _ : state) {
    std::string wire = Frame(data);
    benchmark::DoNotOptimize(wire.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Framing)->Unit(benchmark::kMillisecond);

/// Receives the wire in socket-sized reads, reporting progress after every frame as the
/// client does; calls done with the completed message.
template <typename Done>
void Reassemble(std::string_view wire, Done done) {
  orvane::NetData net("c");
  int percent = 0;
  net.DataStatus = [&](const orvane::DataPacket&, std::int32_t received, std::int32_t total) {
    percent = static_cast<int>(std::int64_t{received} * 100 / total);
  };
  net.DataComplete = done;
  while (!wire.empty()) {
    const std::size_t take = std::min(kReadSize, wire.size());
    net.ProcessIncoming(wire.substr(0, take));
    wire.remove_prefix(take);
  }
  benchmark::DoNotOptimize(percent);
}

void BM_Reassembly(benchmark::State& state) {
  const std::string data = MessageData();
  const std::string wire = Frame(data);
  bool whole = false;
  Reassemble(wire,
             [&](const orvane::CommandMessage& message) { whole = message.RequestData == data; });
  if (!whole) state.SkipWithError("the message did not arrive whole");
  std::size_t received = 0;
  for (auto _ : state) {
    Reassemble(wire, [&](const orvane::CommandMessage& message) {
      received = message.RequestData.size();
    });
  }
  if (received != data.size()) state.SkipWithError("the message did not arrive whole");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Reassembly)->Unit(benchmark::kMillisecond);

/// A client that reads slowly is owed many replies at once: each is queued, then its frames are
/// acknowledged one by one. The rate per reply should not depend on how many are owed; one reply
/// owed at a time is the baseline.
void BM_OwedReplies(benchmark::State& state) {
  const auto owed = static_cast<std::size_t>(state.range(0));
  const std::string reply(200, 'r');
  for (auto _ : state) {
    WireCollector socket;
    orvane::NetData net("s");
    net.SetNetObj(&socket);
    for (std::size_t i = 0; i < owed; ++i) net.SendData("Image->Data", "picture.png 200", reply);
    while (socket.pending > 0) {
      --socket.pending;
      net.SendNextChunk("");
    }
    if (net.Count() != 0) state.SkipWithError("replies were left unsent");
    benchmark::DoNotOptimize(socket.wire.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * owed));
}
BENCHMARK(BM_OwedReplies)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("bytes_per_second", "BM_Memcpy", "memcpy", "MB/s", 1e-6);
  reporter.CompareWith("BM_OwedReplies/10000", "BM_OwedReplies/1", "one reply owed",
                       "items_per_second");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reassembly = reporter.Ratio("BM_Reassembly");
  std::cout << "reassembly / memcpy = " << reassembly << " (goal: at least 0.25) "
            << (reassembly >= 0.25 ? "met" : "NOT met") << "\n";
  benchmark::Shutdown();
  return 0;
}
