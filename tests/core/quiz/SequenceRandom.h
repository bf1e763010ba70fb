#pragma once

#include "core/quiz/RandomSource.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace orvane::test {

/// A random source that replays the given draws in order and then starts over, so a shuffle's
/// outcome can be worked out by hand.
inline RandomSource SequenceRandom(std::vector<double> draws) {
  auto state = std::make_shared<std::pair<std::vector<double>, std::size_t>>(std::move(draws), 0);
  return [state]() {
    const double draw = state->first[state->second % state->first.size()];
    ++state->second;
    return draw;
  };
}

}  // namespace orvane::test
