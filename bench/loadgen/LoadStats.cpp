#include "LoadStats.h"

#include <algorithm>

namespace orvane::loadgen {

LatencySummary Summarize(std::vector<std::uint32_t> latencies) {
  if (latencies.empty()) return {};
  std::sort(latencies.begin(), latencies.end());
  // Nearest rank: the smallest sample at or above the fraction of all samples.
  const auto rank = [&](double fraction) {
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(latencies.size()));
    return latencies[std::min(index, latencies.size() - 1)];
  };
  return {rank(0.50), rank(0.99), latencies.back()};
}

}  // namespace orvane::loadgen
