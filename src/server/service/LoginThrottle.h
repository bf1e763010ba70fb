#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/config/ServerConfig.h"

namespace orvane::server {

/// Failed logins per account name (never per address: an exam hall shares one). After the
/// policy's free failures each further failure locks the name for a delay that doubles up to
/// the cap; while locked, attempts are refused without looking at the password. A success
/// clears the name, and failures an hour apart no longer count as in a row.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  /// Names tracked at most; past it, names that are not locked now are forgotten.
  static constexpr std::size_t kMaxTracked = 10000;
  static constexpr std::chrono::hours kForgetAfter{1};

  explicit LoginThrottle(ThrottlePolicy policy) : m_policy(policy) {}

  /// How long the name stays locked, rounded up to whole seconds; nothing when it is not.
  std::optional<std::chrono::seconds> LockedFor(std::string_view name, Clock::time_point now) const;
  void RecordFailure(std::string_view name, Clock::time_point now);
  void RecordSuccess(std::string_view name);

 private:
  struct Account {
    int failures = 0;
    Clock::time_point lastFailure;
    Clock::time_point lockedUntil;
  };

  void Prune(Clock::time_point now);

  ThrottlePolicy m_policy;
  std::unordered_map<std::string, Account> m_accounts;
};

}  // namespace orvane::server
