#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// The SHA-256 digest (FIPS 180-4) of the bytes, as 64 lower-case hexadecimal digits. For names
/// that must be fixed-length and practically collision-free (a local file per user and test); not
/// a password hash.
std::string Sha256Hex(std::string_view bytes);

}  // namespace orvane
