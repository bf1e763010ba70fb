#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvane::loadgen {

/// What the takers of one run saw, gathered on the load side's one thread.
struct LoadStats {
  /// Reply latency of every request answered during the timed part, in microseconds.
  std::vector<std::uint32_t> latencies;
  /// The same by the request's command code.
  std::map<std::string, std::vector<std::uint32_t>> latenciesByCode;
  /// Reply latency of each sign-in step ("Login", "GetImage", ...), by its command code.
  std::map<std::string, std::vector<std::uint32_t>> signInLatenciesByCode;
  /// Messages of the timed part the server handled: requests answered, and reports known to be
  /// handled because a later request of the same connection was answered (at the latest the
  /// score that ends the run).
  std::uint64_t handled = 0;
  /// Times a taker's turn came while as many requests as allowed were still unanswered.
  std::uint64_t turnsMissed = 0;
  /// Messages no request was waiting for.
  std::uint64_t unexpected = 0;
  /// Connections that ended before the run did.
  std::uint64_t lost = 0;
  /// Error replies by code, in every part of the run.
  std::map<std::string, std::uint64_t> errors;
};

/// The reply latencies that matter, in microseconds.
struct LatencySummary {
  std::uint32_t p50 = 0;
  std::uint32_t p99 = 0;
  std::uint32_t max = 0;
};

LatencySummary Summarize(std::vector<std::uint32_t> latencies);

}  // namespace orvane::loadgen
