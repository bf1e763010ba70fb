/*
 * Suggests a candidate for a mistyped name using an edit distance that ignores letter case and
 * counts two swapped neighbouring letters as a single edit.
 */
#include "server/app/NearestName.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace orvane::server {
namespace {

std::size_t EditDistance(const std::string& a, const std::string& b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  };
  // Only three rows are kept: previous and beforePrevious hold the rows for i-1 and i-2, which the
  // transposition step needs.
  std::vector<std::size_t> beforePrevious(b.size() + 1), previous(b.size() + 1),
      current(b.size() + 1);
  // Row zero: turning an empty prefix of a into the first j letters of b takes j insertions.
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                             previous[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      // Two letters typed the wrong way round count as one slip.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        current[j] = std::min(current[j], beforePrevious[j - 2] + 1);
    }
    beforePrevious = previous;
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& candidates) {
  // The cutoff is a third of the word's length, and at least one: a 7-letter word allows 2 edits,
  // and a 2-letter word allows 1.
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  std::optional<std::string> nearest;
  // Starting best just past the cutoff rejects farther candidates, and the strict comparison keeps
  // the first of equally near ones; for example "grop" against "group" has distance 1, within the
  // 1 allowed for four letters, so it is chosen.
  std::size_t best = allowed + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(word, candidate);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

}  // namespace orvane::server
