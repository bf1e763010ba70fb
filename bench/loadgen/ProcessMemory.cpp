/*
 * Reads a process's resident memory from Linux's /proc status file, and sums it over several
 * processes, giving nothing if any one of them cannot be read.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <string>

namespace orvane::loadgen {

std::optional<long> ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // std::stol skips the spaces after the six-character label and stops at the unit, so "VmRSS:
    // 2048 kB" gives 2048.
    if (!line.starts_with("VmRSS:")) continue;
    try {
      return std::stol(line.substr(6));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  // Also reached when the file cannot be opened, since getline then fails at once.
  return std::nullopt;
}

std::optional<long> ResidentKilobytes(const std::vector<pid_t>& pids) {
  long total = 0;
  for (const pid_t pid : pids) {
    const std::optional<long> kilobytes = ResidentKilobytes(pid);
    if (!kilobytes) return std::nullopt;
    total += *kilobytes;
  }
  return total;
}

}  // namespace orvane::loadgen
