#pragma once

#include <cstddef>

namespace orvane::server {

/// The Argon2id cost of new password hashes (one lane). The default is OWASP's minimum for
/// Argon2id, which keeps a hall's burst of sign-ins short; an operator may raise it, never
/// lower it. A hash keeps the cost it was made with, and is made again at the next sign-in once
/// the setting differs.
struct PasswordCost {
  static constexpr std::size_t kMinimumMemoryMiB = 19;
  static constexpr std::size_t kMaximumMemoryMiB = 4096;
  static constexpr std::size_t kMinimumPasses = 2;
  static constexpr std::size_t kMaximumPasses = 20;

  std::size_t memoryMiB = kMinimumMemoryMiB;
  std::size_t passes = kMinimumPasses;
};

}  // namespace orvane::server
