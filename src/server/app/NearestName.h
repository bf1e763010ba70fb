#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::server {

/// The candidate closest to a mistyped `word` by edit distance (letter case aside), when one is
/// close enough to be what was meant: at most a third of the word's letters away, and at least
/// one.
std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& candidates);

}  // namespace orvane::server
