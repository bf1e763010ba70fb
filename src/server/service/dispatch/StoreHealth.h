#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "server/util/BurstCounter.h"

namespace orvane::server {

/// The store's refusals since the process started: a full disk or a lost database refuses
/// every request that needs it, often a hundred a second. The log tells of them once per burst
/// with a count, and the operator's `status` shows the count and the last one. The store is one
/// per process, and so is this record of it.
class StoreHealth {
 public:
  /// What a student is told when the store refused his request.
  static constexpr const char* kRefusalText =
      "The server cannot save right now; your answers are kept on this computer.";

  static StoreHealth& OfThisProcess();

  /// Counts a refused request, `code` naming it, and logs it when the burst's line is due.
  void Refused(std::string_view peer, std::string_view code, const std::string& error);
  /// One line for the operator: how many requests the store refused, and the last of them.
  std::string Describe() const;

 private:
  mutable std::mutex m_mutex;
  BurstCounter m_burst{std::chrono::seconds(10)};
  std::size_t m_refused = 0;
  std::chrono::system_clock::time_point m_last;
  std::string m_lastError;
};

}  // namespace orvane::server
