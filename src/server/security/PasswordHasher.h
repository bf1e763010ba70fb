#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/security/PasswordCost.h"

namespace orvane::server {

/// Argon2id password hashes in libsodium's self-describing string form, which carries the cost
/// each was made with. Hashing and verifying are slow on purpose (tens of milliseconds and the
/// cost's memory), so the server runs them on the HashingPool.
class PasswordHasher {
 public:
  /// The hash string of a password; nothing when the memory for hashing is not available.
  static std::optional<std::string> Hash(std::string_view password, const PasswordCost& cost = {});
  /// Whether the password matches the hash string; false for a malformed hash.
  static bool Verify(const std::string& hash, std::string_view password);
  /// Whether a hash that matched was made at another cost than `cost`, and so is to be made
  /// again now that the password is at hand.
  static bool NeedsRehash(const std::string& hash, const PasswordCost& cost);
  /// Checks the password against the hash of a random password made once per process at
  /// `cost`, so that refusing a name that does not exist takes as long as checking one that
  /// does. Always false.
  static bool VerifyAgainstStandIn(std::string_view password, const PasswordCost& cost = {});
};

}  // namespace orvane::server
