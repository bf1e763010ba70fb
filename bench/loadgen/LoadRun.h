#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

#include "LoadStats.h"
#include "Taker.h"

namespace orvane::loadgen {

struct RunSettings {
  std::size_t takers = 100;
  std::chrono::seconds duration{10};
  /// Taker n signs in as this prefix followed by n, from 1.
  std::string userPrefix = "taker";
  TakerPlan plan;
};

struct RunResult {
  LoadStats stats;
  std::size_t signedIn = 0;
  std::size_t scored = 0;
  double signInSeconds = 0;
  double timedSeconds = 0;
  /// The server's resident memory at the end of the timed part, in kilobytes.
  std::optional<long> serverKilobytes;
};

/// Runs the takers against the server at `port` on loopback on this thread: all sign in, then
/// send the mix for the duration, then score. `serverPid` is measured for memory.
RunResult RunLoad(unsigned short port, pid_t serverPid, const RunSettings& settings);

}  // namespace orvane::loadgen
