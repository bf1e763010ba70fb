/*
 * Counts failed logins per case-folded name, once for the name overall and once per address, and
 * locks the name when either count passes its free allowance. RecordFailure feeds both counts
 * through Failures::Add, LockedFor and IsLockedAnywhere read the lock times back, and
 * RecordSuccess drops the name; BeginCheck and EndCheck keep the set of names whose check is
 * running.
 */
#include "server/security/LoginThrottle.h"

#include <algorithm>

#include "core/util/KeyedCollection.h"

namespace orvane::server {

void LoginThrottle::Failures::Add(Clock::time_point now, int freeFailures,
                                  const ThrottlePolicy& policy) {
  // A run whose last failure is older than kForgetAfter starts again from zero, so the failure
  // being added becomes the first of a new run.
  if (count > 0 && now - last > kForgetAfter) count = 0;
  ++count;
  last = now;
  const int beyondFree = count - freeFailures;
  if (beyondFree <= 0) return;
  // Doubling stops well before the shift could overflow; the cap decides from there.
  std::chrono::seconds delay = policy.firstDelay * (1LL << std::min(beyondFree - 1, 30));
  // With the default policy (3 free, 1 s first, 300 s cap) the 4th failure locks for 1 s, the 5th
  // for 2 s, the 12th for 256 s, and the 13th's 512 s is cut to 300 s.
  lockedUntil = now + std::min(delay, policy.maxDelay);
}

bool LoginThrottle::Account::LockedAt(Clock::time_point now) const {
  return overall.LockedAt(now) ||
         std::any_of(byAddress.begin(), byAddress.end(),
                     [now](const auto& entry) { return entry.second.LockedAt(now); });
}

std::optional<std::chrono::seconds> LoginThrottle::LockedFor(std::string_view name,
                                                             std::string_view address,
                                                             Clock::time_point now) const {
  auto found = m_accounts.find(FoldKey(name));
  if (found == m_accounts.end()) return std::nullopt;
  // The later of the name's overall lock and this address's lock wins; an address never seen for
  // the name adds nothing.
  Clock::time_point until = found->second.overall.lockedUntil;
  if (auto here = found->second.byAddress.find(std::string(address));
      here != found->second.byAddress.end()) {
    until = std::max(until, here->second.lockedUntil);
  }
  if (until <= now) return std::nullopt;
  // Rounded up, so a lock with 1.2 s left reports 2 s and a locked name never reports 0.
  return std::chrono::ceil<std::chrono::seconds>(until - now);
}

bool LoginThrottle::IsLockedAnywhere(std::string_view name, Clock::time_point now) const {
  auto found = m_accounts.find(FoldKey(name));
  return found != m_accounts.end() && found->second.LockedAt(now);
}

void LoginThrottle::RecordFailure(std::string_view name, std::string_view address,
                                  Clock::time_point now) {
  if (m_accounts.size() >= kMaxTracked) Prune(now);
  Account& account = m_accounts[FoldKey(name)];
  // Only unlocked addresses are forgotten, this address's own run among them, so its count may
  // start afresh below.
  if (account.byAddress.size() >= kMaxAddressesPerName) {
    std::erase_if(account.byAddress,
                  [now](const auto& entry) { return !entry.second.LockedAt(now); });
  }
  account.overall.Add(now, m_policy.freeFailuresPerAccount, m_policy);
  account.byAddress[std::string(address)].Add(now, m_policy.freeFailures, m_policy);
}

bool LoginThrottle::Tracks(std::string_view name) const {
  return m_accounts.contains(FoldKey(name));
}

void LoginThrottle::RecordSuccess(std::string_view name) {
  m_accounts.erase(FoldKey(name));
}

bool LoginThrottle::BeginCheck(std::string_view name) {
  // insert yields false when the name is already in the set, which is how a second check of it is
  // refused.
  return m_checking.insert(FoldKey(name)).second;
}

void LoginThrottle::EndCheck(std::string_view name) {
  m_checking.erase(FoldKey(name));
}

void LoginThrottle::Prune(Clock::time_point now) {
  // Dropping every unlocked name also forgets its run of failures, so its next failure counts as
  // the first.
  std::erase_if(m_accounts, [now](const auto& entry) { return !entry.second.LockedAt(now); });
}

}  // namespace orvane::server
