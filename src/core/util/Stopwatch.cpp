#include "core/util/Stopwatch.h"

namespace orvane {

namespace {

// Timers are allowed to be this early; a clock read that late in a second is not yet the next.
constexpr long long kEarlyTickMs = 100;

}  // namespace

long long WholeSecondsBetween(long long startMs, long long nowMs) {
  const long long passed = nowMs - startMs + kEarlyTickMs;
  return passed <= 0 ? 0 : passed / 1000;
}

}  // namespace orvane
