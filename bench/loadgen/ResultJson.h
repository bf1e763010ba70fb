#pragma once

#include <ostream>

#include "LoadRun.h"

namespace orvane::loadgen {

/// The figures of both runs as one JSON object ({"echo": {...}, "server": {...}}), latencies in
/// milliseconds, for scripts that turn them into tables.
void WriteResultsJson(std::ostream& out, const RunSettings& settings, const RunResult& echo,
                      const RunResult& server);

}  // namespace orvane::loadgen
