#pragma once

#include <functional>

namespace orvane {

/// A source of pseudo-random numbers in [0, 1). The shuffles of the question model draw from
/// one handed in, so tests can replay a fixed sequence; the client uses MakeClockRandom().
using RandomSource = std::function<double()>;

/// A uniform generator seeded from the clock, for the running program.
RandomSource MakeClockRandom();

/// The whole part of limit x r for one draw r, kept within 0 to limit - 1 even when the source
/// strays outside [0, 1); 0 when limit is not positive.
int DrawBelow(const RandomSource& random, int limit);

}  // namespace orvane
