#pragma once

#include <ostream>

#include "LoadRun.h"

namespace orvane::loadgen {

/// Prints the bare echo's row, the server's row and the server's figures as ratios of the echo's,
/// then each burst of both runs.
void PrintResults(std::ostream& out, const RunSettings& settings, const RunResult& echo,
                  const RunResult& server);

}  // namespace orvane::loadgen
