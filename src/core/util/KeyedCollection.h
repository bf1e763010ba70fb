#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {

/// The key with its Windows-1252 letters in lower case; collection keys compare in this form, so
/// letter case does not count.
std::string FoldKey(std::string_view key);

/// An ordered collection of values under text keys. Keys are looked up without regard to
/// letter case, adding a key that is present fails, and enumeration follows insertion order.
/// Positions are numbered from 1, as every caller of the design counts them.
template <typename T>
class KeyedCollection {
 public:
  /// The key is fixed once added: changing it through an iteration would hide the entry from
  /// lookups under its new key.
  struct Entry {
    const std::string key;
    T value;
  };

  KeyedCollection() = default;
  KeyedCollection(const KeyedCollection&) = default;
  KeyedCollection(KeyedCollection&&) noexcept = default;
  KeyedCollection& operator=(KeyedCollection other) noexcept {
    m_entries.swap(other.m_entries);
    m_index.swap(other.m_index);
    return *this;
  }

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
    // Entries cannot be assigned (their key is fixed), so the later ones are rebuilt one place
    // down; removal renumbers them anyway.
    std::vector<Entry> kept;
    kept.reserve(m_entries.size() - 1);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      if (i != index) kept.push_back(Entry{m_entries[i].key, std::move(m_entries[i].value)});
    }
    m_entries = std::move(kept);
    for (std::size_t i = index; i < m_entries.size(); ++i) m_index[FoldKey(m_entries[i].key)] = i;
  }

  std::vector<Entry> m_entries;
  std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace orvane
