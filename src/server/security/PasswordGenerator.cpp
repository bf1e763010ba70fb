/*
 * Builds a random password of the requested length by drawing each character uniformly from a
 * fixed alphabet of 57 letters and digits.
 */
#include "server/security/PasswordGenerator.h"

#include <sodium.h>

#include <stdexcept>
#include <string_view>

namespace orvane::server {

std::string GeneratePassword(std::size_t length) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  constexpr std::string_view kAlphabet =
      "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  for (std::size_t i = 0; i < length; ++i) {
    // randombytes_uniform gives an unbiased index below the alphabet's size; a length of zero
    // yields an empty string.
    password += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
  }
  return password;
}

}  // namespace orvane::server
