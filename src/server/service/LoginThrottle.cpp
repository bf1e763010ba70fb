/*
 * Counts failed logins per case-folded name and works out how long a name stays locked. Each
 * failure past the free ones sets a lock whose delay doubles, up to the policy's cap. A success
 * erases the name's record, including any lock. The map is pruned of unlocked names only when it
 * reaches its size limit.
 */
#include "server/service/LoginThrottle.h"

#include <algorithm>

#include "core/util/KeyedCollection.h"

namespace orvane::server {

std::optional<std::chrono::seconds> LoginThrottle::LockedFor(std::string_view name,
                                                             Clock::time_point now) const {
  auto found = m_accounts.find(FoldKey(name));
  if (found == m_accounts.end() || found->second.lockedUntil <= now) return std::nullopt;
  // Rounded up, so 1.2 seconds left is reported as 2.
  return std::chrono::ceil<std::chrono::seconds>(found->second.lockedUntil - now);
}

void LoginThrottle::RecordFailure(std::string_view name, Clock::time_point now) {
  // Pruning drops every name that is not locked now, with its failure count. If all tracked names
  // are locked, nothing is dropped.
  if (m_accounts.size() >= kMaxTracked) Prune(now);
  Account& account = m_accounts[FoldKey(name)];
  // A failure more than an hour after the last one restarts the count.
  if (account.failures > 0 && now - account.lastFailure > kForgetAfter) account.failures = 0;
  ++account.failures;
  account.lastFailure = now;
  // With 3 free failures and a first delay of 5 s, the 4th failure locks for 5 s, the 5th for 10 s
  // and the 6th for 20 s, until the cap.
  const int beyondFree = account.failures - m_policy.freeFailures;
  if (beyondFree <= 0) return;
  // Doubling stops well before the shift could overflow; the cap decides from there.
  std::chrono::seconds delay = m_policy.firstDelay * (1LL << std::min(beyondFree - 1, 30));
  account.lockedUntil = now + std::min(delay, m_policy.maxDelay);
}

void LoginThrottle::RecordSuccess(std::string_view name) {
  // Erases the whole record, so a running lock ends as well.
  m_accounts.erase(FoldKey(name));
}

void LoginThrottle::Prune(Clock::time_point now) {
  std::erase_if(m_accounts, [now](const auto& entry) { return entry.second.lockedUntil <= now; });
}

}  // namespace orvane::server
