#pragma once

namespace orvane {

/// Whole seconds from startMs to nowMs on a monotonic clock. A one-second timer may fire a few
/// milliseconds early; such a tick still counts the second it was meant for.
long long WholeSecondsBetween(long long startMs, long long nowMs);

}  // namespace orvane
