#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

/// A growable list of texts numbered from 1: the first text appended is element 1, each further
/// one gets the next number.
class TextArray {
 public:
  void Append(std::string text) { m_items.push_back(std::move(text)); }

  /// The text at a 1-based position, or nullptr outside 1 to Count().
  const std::string* Item(std::size_t position) const {
    return position >= 1 && position <= m_items.size() ? &m_items[position - 1] : nullptr;
  }

  std::size_t Count() const { return m_items.size(); }
  bool Empty() const { return m_items.empty(); }
  void Clear() { m_items.clear(); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<std::string> m_items;
};

/// Adds the text at the end of the list, as the next numbered element.
inline void AppendToArray(TextArray& array, std::string text) {
  array.Append(std::move(text));
}

}  // namespace orvane
