#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "server/security/ThrottlePolicy.h"

namespace orvane::server {

/// Failed logins, counted twice: per account name and workstation address, and per account
/// name alone with a higher allowance. So a classmate guessing at another computer locks the
/// name there only, while a guesser elsewhere (or a whole exam hall, which shares one address)
/// still meets the account's own ceiling. After the free failures each further one locks for a
/// delay that doubles up to the cap; while locked, attempts are refused without looking at the
/// password. A success clears the name, and failures an hour apart no longer count as in a row.
///
/// Only one password check of a name runs at a time: the lock is tested before the check and
/// the failure recorded after it, so checks running side by side would all escape the lock.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  /// Names tracked at most, and addresses per name; past it, ones not locked now are forgotten.
  static constexpr std::size_t kMaxTracked = 10000;
  static constexpr std::size_t kMaxAddressesPerName = 256;
  static constexpr std::chrono::hours kForgetAfter{1};

  explicit LoginThrottle(ThrottlePolicy policy) : m_policy(policy) {}

  /// How long the name stays locked for this address, rounded up to whole seconds; nothing
  /// when it is not.
  std::optional<std::chrono::seconds> LockedFor(std::string_view name, std::string_view address,
                                                Clock::time_point now) const;
  /// Whether the name is locked for some address or for all.
  bool IsLockedAnywhere(std::string_view name, Clock::time_point now) const;
  void RecordFailure(std::string_view name, std::string_view address, Clock::time_point now);
  /// Forgets every failure of the name, from every address.
  void RecordSuccess(std::string_view name);
  /// Whether failures of the name are counted.
  bool Tracks(std::string_view name) const;

  /// Claims the one password check of the name; false while another is running. The login
  /// claims it before the hashing pool and gives it back in RunOnHashingPool's `afterwards`
  /// step, which runs even when the client has gone, so a name is never left claimed.
  bool BeginCheck(std::string_view name);
  void EndCheck(std::string_view name);

 private:
  struct Failures {
    int count = 0;
    Clock::time_point last;
    Clock::time_point lockedUntil;

    void Add(Clock::time_point now, int freeFailures, const ThrottlePolicy& policy);
    bool LockedAt(Clock::time_point now) const { return lockedUntil > now; }
  };
  struct Account {
    Failures overall;
    std::unordered_map<std::string, Failures> byAddress;
    bool LockedAt(Clock::time_point now) const;
  };

  void Prune(Clock::time_point now);

  ThrottlePolicy m_policy;
  std::unordered_map<std::string, Account> m_accounts;
  std::unordered_set<std::string> m_checking;
};

}  // namespace orvane::server
