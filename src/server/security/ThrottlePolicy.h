#pragma once

#include <chrono>

namespace orvane::server {

/// When failed logins lock an account for a while: the first `freeFailures` failures in a row
/// from one address cost nothing, each later one locks the account there for `firstDelay`,
/// doubling up to `maxDelay`. Counted from every address together, the account is locked the
/// same way past `freeFailuresPerAccount`.
struct ThrottlePolicy {
  int freeFailures = 3;
  int freeFailuresPerAccount = 20;
  std::chrono::seconds firstDelay{1};
  std::chrono::seconds maxDelay{300};
};

}  // namespace orvane::server
