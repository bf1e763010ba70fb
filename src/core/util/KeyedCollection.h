#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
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
/// Positions are numbered from 1, as its callers count: the first question of a test, the first
/// packet of a connection and the first trigger are each number 1 in scripts and on the wire.
template <typename T>
class KeyedCollection {
 public:
  /// The key is fixed once added: changing it through an iteration would hide the entry from
  /// lookups under its new key.
  struct Entry {
    const std::string key;
    T value;
  };

 private:
  // Each entry lives in a heap block of its own, so growing the collection moves pointers and
  // removing one shifts pointers: neither copies keys nor renumbers the index. A deque drops its
  // first pointer without shifting the rest: the transport's table holds every reply owed to a
  // slow client and drops the first of them at each reply sent.
  using Slots = std::deque<std::unique_ptr<Entry>>;

  template <typename SlotIterator, typename Value>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    explicit Iterator(SlotIterator slot) : m_slot(slot) {}
    reference operator*() const { return **m_slot; }
    pointer operator->() const { return m_slot->get(); }
    Iterator& operator++() {
      ++m_slot;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++m_slot;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    SlotIterator m_slot{};
  };

 public:
  using iterator = Iterator<typename Slots::iterator, Entry>;
  using const_iterator = Iterator<typename Slots::const_iterator, const Entry>;

  KeyedCollection() = default;
  KeyedCollection(const KeyedCollection& other) {
    for (const Entry& entry : other) Add(entry.key, entry.value);
  }
  KeyedCollection(KeyedCollection&&) noexcept = default;
  KeyedCollection& operator=(KeyedCollection other) noexcept {
    m_slots.swap(other.m_slots);
    m_index.swap(other.m_index);
    return *this;
  }

  /// Adds the value at the end; returns false and changes nothing when the key is present.
  bool Add(std::string_view key, T value) {
    std::string folded = FoldKey(key);
    if (m_index.contains(folded)) return false;
    m_slots.push_back(std::make_unique<Entry>(Entry{std::string(key), std::move(value)}));
    m_index.emplace(std::move(folded), m_slots.back().get());
    return true;
  }

  /// The value under the key, or nullptr.
  T* Item(std::string_view key) {
    auto found = m_index.find(FoldKey(key));
    return found == m_index.end() ? nullptr : &found->second->value;
  }
  const T* Item(std::string_view key) const {
    return const_cast<KeyedCollection*>(this)->Item(key);
  }

  /// The value at a 1-based position, or nullptr.
  T* ItemAt(std::size_t position) {
    return position >= 1 && position <= m_slots.size() ? &m_slots[position - 1]->value : nullptr;
  }
  const T* ItemAt(std::size_t position) const {
    return const_cast<KeyedCollection*>(this)->ItemAt(position);
  }

  /// The key as it was added at a 1-based position, or an empty text.
  std::string KeyAt(std::size_t position) const {
    return position >= 1 && position <= m_slots.size() ? m_slots[position - 1]->key : std::string();
  }

  bool Contains(std::string_view key) const { return m_index.contains(FoldKey(key)); }

  /// Removes the entry under the key; returns false when there is none.
  bool Remove(std::string_view key) {
    auto found = m_index.find(FoldKey(key));
    if (found == m_index.end()) return false;
    const Entry* entry = found->second;
    m_index.erase(found);
    m_slots.erase(std::find_if(m_slots.begin(), m_slots.end(),
                               [entry](const auto& slot) { return slot.get() == entry; }));
    return true;
  }

  /// Removes the entry at a 1-based position; returns false when there is none.
  bool RemoveAt(std::size_t position) {
    if (position < 1 || position > m_slots.size()) return false;
    const auto slot = m_slots.begin() + static_cast<std::ptrdiff_t>(position - 1);
    m_index.erase(FoldKey((*slot)->key));
    m_slots.erase(slot);
    return true;
  }

  void Clear() {
    m_slots.clear();
    m_index.clear();
  }

  std::size_t Count() const { return m_slots.size(); }
  bool Empty() const { return m_slots.empty(); }

  iterator begin() { return iterator(m_slots.begin()); }
  iterator end() { return iterator(m_slots.end()); }
  const_iterator begin() const { return const_iterator(m_slots.begin()); }
  const_iterator end() const { return const_iterator(m_slots.end()); }

 private:
  Slots m_slots;
  std::unordered_map<std::string, Entry*> m_index;
};

}  // namespace orvane
