#pragma once

#include <string>
#include <string_view>

namespace orvane::server {

/// Writes `contents` to a new file at `path` that only its owner may read and write (mode
/// 0600), for passwords and scores. An existing file is never replaced. Returns an empty text
/// when done, or what went wrong with the reason; a half-written file is removed.
std::string WriteNewPrivateFile(const std::string& path, std::string_view contents);

}  // namespace orvane::server
