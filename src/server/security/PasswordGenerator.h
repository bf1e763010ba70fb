#pragma once

#include <cstddef>
#include <string>

namespace orvane::server {

/// A random password from libsodium's generator, in letters and digits that cannot be mistaken
/// for one another when read off a screen (no 0/O, 1/l/I).
std::string GeneratePassword(std::size_t length = 12);

}  // namespace orvane::server
