#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvane::testing {

/// A zip archive made in memory, for the tests of content packages: each entry's name is
/// written as given, ".." and all, and its bytes deflated, so a few kilobytes of archive can
/// unpack to far more.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace orvane::testing
