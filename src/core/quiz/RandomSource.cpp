/*
 * Supplies the draws behind the question shuffles and turns one draw into an index.
 */
#include "core/quiz/RandomSource.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

namespace orvane {

RandomSource MakeClockRandom() {
  const auto seed = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  auto engine = std::make_shared<std::mt19937_64>(seed);
  return [engine]() { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

int DrawBelow(const RandomSource& random, int limit) {
  if (limit <= 0) return 0;
  const double drawn = std::floor(limit * random());
  if (!(drawn >= 0)) return 0;  // also catches NaN
  // A draw of exactly 1.0 with limit 5 floors to 5 and is pulled back to 4.
  return drawn >= limit ? limit - 1 : static_cast<int>(drawn);
}

}  // namespace orvane
