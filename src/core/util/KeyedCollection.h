#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

/// Lower-cases the ASCII letters of a key; collection keys compare without regard to letter case.
std::string FoldKey(std::string_view key);

/// An ordered collection of values under text keys. Keys are looked up without regard to
/// letter case, adding a key that is present fails, and enumeration follows insertion order.
/// Positions are numbered from 1, as every caller of the design counts them.
template <typename T>
class KeyedCollection {
 public:
  struct Entry {
    std::string key;
    T value;
  };

  /// Adds the value at the end; returns false and changes nothing when the key is present.
  bool Add(std::string_view key, T value) {
    std::string folded = FoldKey(key);
    if (m_index.contains(folded)) return false;
    m_index.emplace(std::move(folded), m_entries.size());
    m_entries.push_back(Entry{std::string(key), std::move(value)});
    return true;
  }

  /// The value under the key, or nullptr.
  T* Item(std::string_view key) {
    auto found = m_index.find(FoldKey(key));
    return found == m_index.end() ? nullptr : &m_entries[found->second].value;
  }
  const T* Item(std::string_view key) const {
    return const_cast<KeyedCollection*>(this)->Item(key);
  }

  /// The value at a 1-based position, or nullptr.
  T* ItemAt(std::size_t position) {
    return position >= 1 && position <= m_entries.size() ? &m_entries[position - 1].value : nullptr;
  }
  const T* ItemAt(std::size_t position) const {
    return const_cast<KeyedCollection*>(this)->ItemAt(position);
  }

  /// The key as it was added at a 1-based position, or an empty text.
  std::string KeyAt(std::size_t position) const {
    return position >= 1 && position <= m_entries.size() ? m_entries[position - 1].key
                                                         : std::string();
  }

  bool Contains(std::string_view key) const { return m_index.contains(FoldKey(key)); }

  /// Removes the entry under the key; returns false when there is none.
  bool Remove(std::string_view key) {
    auto found = m_index.find(FoldKey(key));
    if (found == m_index.end()) return false;
    RemoveIndex(found->second);
    return true;
  }

  /// Removes the entry at a 1-based position; returns false when there is none.
  bool RemoveAt(std::size_t position) {
    if (position < 1 || position > m_entries.size()) return false;
    RemoveIndex(position - 1);
    return true;
  }

  void Clear() {
    m_entries.clear();
    m_index.clear();
  }

  std::size_t Count() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }

  auto begin() { return m_entries.begin(); }
  auto end() { return m_entries.end(); }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  void RemoveIndex(std::size_t index) {
    m_index.erase(FoldKey(m_entries[index].key));
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries after the removed one moved down by one place.
    for (std::size_t i = index; i < m_entries.size(); ++i) m_index[FoldKey(m_entries[i].key)] = i;
  }

  std::vector<Entry> m_entries;
  std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace orvane
