#pragma once

#include <optional>
#include <vector>

#include <sys/types.h>

namespace orvane::loadgen {

/// The resident memory of a process in kilobytes (VmRSS of /proc/<pid>/status); nothing when it
/// cannot be read.
std::optional<long> ResidentKilobytes(pid_t pid);
/// The sum of the processes' resident memory; nothing when any of them cannot be read.
std::optional<long> ResidentKilobytes(const std::vector<pid_t>& pids);

}  // namespace orvane::loadgen
