#pragma once

#include <chrono>
#include <functional>

namespace orvane::server {

/// Where a store reads the moment a score is recorded; tests set it to date their entries.
using StoreClock = std::function<std::chrono::system_clock::time_point()>;

}  // namespace orvane::server
