#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

/// Argon2id password hashes in libsodium's self-describing string form. Both calls are slow
/// on purpose (tens of milliseconds, 64 MiB), so the server runs them on the HashingPool.
class PasswordHasher {
 public:
  /// The hash string of a password; nothing when the memory for hashing is not available.
  static std::optional<std::string> Hash(std::string_view password);
  /// Whether the password matches the hash string; false for a malformed hash.
  static bool Verify(const std::string& hash, std::string_view password);
  /// Checks the password against the hash of a random password made once per process, so
  /// that refusing a name that does not exist takes as long as checking one that does.
  /// Always false.
  static bool VerifyAgainstStandIn(std::string_view password);
};

}  // namespace orvane::server
