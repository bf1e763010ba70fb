/*
 * Wraps libsodium's Argon2id string functions: Hash makes a hash string at a given cost, Verify
 * checks a password against one, and NeedsRehash compares a stored hash's cost with the current
 * one. Every entry point first makes sure libsodium is initialised.
 */
#include "server/security/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace orvane::server {
namespace {

void EnsureSodium() {
  // The function-local static runs sodium_init once, on the first call from any thread; later
  // calls only read the result.
  static const bool kReady = sodium_init() >= 0;
  if (!kReady) throw std::runtime_error("libsodium could not be initialised");
}

std::size_t MemoryBytes(const PasswordCost& cost) {
  // The cost is kept in MiB; libsodium takes bytes, so 19 MiB becomes 19,922,944.
  return cost.memoryMiB * 1024 * 1024;
}

}  // namespace

std::optional<std::string> PasswordHasher::Hash(std::string_view password,
                                                const PasswordCost& cost) {
  EnsureSodium();
  char out[crypto_pwhash_STRBYTES];
  // A nonzero result means no hash was made, for instance when the memory could not be had.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.passes, MemoryBytes(cost),
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

bool PasswordHasher::NeedsRehash(const std::string& hash, const PasswordCost& cost) {
  EnsureSodium();
  // A hash string, with its terminator, must fit in crypto_pwhash_STRBYTES bytes, so a longer one
  // is refused before libsodium reads it.
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  // Also nonzero for a hash of another algorithm, which is made again as Argon2id too.
  return crypto_pwhash_str_needs_rehash(hash.c_str(), cost.passes, MemoryBytes(cost)) != 0;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  EnsureSodium();
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::VerifyAgainstStandIn(std::string_view password, const PasswordCost& cost) {
  EnsureSodium();
  // One process serves one cost, so the stand-in is made at the first call's.
  static const std::string kStandIn = [&cost] {
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    return Hash(std::string_view(reinterpret_cast<const char*>(secret), sizeof secret), cost)
        .value_or(std::string());
  }();
  // The result is ignored: only the time the check takes matters here.
  Verify(kStandIn, password);
  return false;
}

}  // namespace orvane::server
