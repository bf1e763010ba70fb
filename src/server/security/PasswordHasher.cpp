#include "server/security/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace orvane::server {
namespace {

void EnsureSodium() {
  static const bool kReady = sodium_init() >= 0;
  if (!kReady) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::optional<std::string> PasswordHasher::Hash(std::string_view password) {
  EnsureSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  EnsureSodium();
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::VerifyAgainstStandIn(std::string_view password) {
  EnsureSodium();
  static const std::string kStandIn = [] {
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    return Hash(std::string_view(reinterpret_cast<const char*>(secret), sizeof secret))
        .value_or(std::string());
  }();
  Verify(kStandIn, password);
  return false;
}

}  // namespace orvane::server
