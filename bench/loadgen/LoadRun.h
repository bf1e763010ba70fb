#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "LoadStats.h"
#include "Taker.h"

namespace orvane::loadgen {

/// Extra takers that all start signing in at once during the timed part, beside the steady
/// ones: a class arriving with passwords, or one student fetching a large picture. The timed
/// part lasts until every burst has signed in, so the steady takers are measured throughout.
struct BurstSettings {
  /// What the figure is called in the results ("password logins").
  std::string name;
  std::size_t count = 0;
  /// When it starts, counted from the start of the timed part.
  std::chrono::milliseconds start{0};
  /// Sign in with the passwords of the run's password list rather than by identity.
  bool withPasswords = false;
  /// What each burst taker does: its sign-in steps (the picture it fetches); once signed in it
  /// sends nothing.
  TakerPlan plan;
};

/// The server processes one run spreads its takers over, all serving one database: taker n
/// connects to the n-th port round-robin, and their resident memory is summed.
struct ServerProcesses {
  std::vector<unsigned short> ports;
  std::vector<pid_t> pids;
};

struct RunSettings {
  std::size_t takers = 100;
  std::chrono::seconds duration{10};
  /// Taker n signs in as this prefix followed by n, from 1; burst takers go on from the
  /// number after the last steady taker, in the order of the bursts.
  std::string userPrefix = "taker";
  TakerPlan plan;
  std::vector<BurstSettings> bursts;
  /// Password by user name, for bursts that sign in with passwords.
  std::map<std::string, std::string> passwords;
};

struct BurstResult {
  std::size_t signedIn = 0;
  /// From the burst's start until its last taker was signed in or gave up.
  double seconds = 0;
  /// The burst takers' sign-in steps.
  LoadStats stats;
};

struct RunResult {
  LoadStats stats;
  std::size_t signedIn = 0;
  std::size_t scored = 0;
  double signInSeconds = 0;
  double timedSeconds = 0;
  /// How many server processes served the takers.
  std::size_t processes = 1;
  /// The server processes' resident memory at the end of the timed part, in kilobytes.
  std::optional<long> serverKilobytes;
  /// One per burst of the settings, in their order.
  std::vector<BurstResult> bursts;
};

/// Runs the takers against the server processes on loopback on this thread: all sign in, then
/// send the mix for the duration while the bursts sign in, then score.
RunResult RunLoad(const ServerProcesses& servers, const RunSettings& settings);

}  // namespace orvane::loadgen
