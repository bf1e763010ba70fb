#pragma once

#include <optional>

#include <sys/types.h>

namespace orvane::loadgen {

/// The resident memory of a process in kilobytes (VmRSS of /proc/<pid>/status); nothing when it
/// cannot be read.
std::optional<long> ResidentKilobytes(pid_t pid);

}  // namespace orvane::loadgen
