#pragma once

#include <functional>

namespace orvane::support {

/// Handles events until the condition holds or the time is up; returns whether it holds. The
/// limit only keeps a broken test from hanging: a passing test never waits for it.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = 10000);

/// Handles the events that are waiting now, and those they post in turn.
void ProcessPendingEvents();

}  // namespace orvane::support
