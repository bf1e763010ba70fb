#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/util/KeyedCollection.h"

namespace orvane {

/// What a feed report asks of a list: "UserAdd" and "UserUpdate" list a user or update his row,
/// "UserRemove" takes his row away; any other kind is ignored.
enum class FeedKind { Put, Remove, Ignored };
FeedKind ReadFeedKind(std::string_view kind);

/// How two cells of a live list compare when the list is sorted by their column: by value when
/// both are numbers ("9" before "10"), else in text order ("No" before "Yes"). Negative, zero or
/// positive, as the first cell comes before, with or after the second.
int CompareFeedCells(std::string_view left, std::string_view right);

/// What a report changed in the list, for the window that shows it.
enum class FeedChange { None, Added, Updated, Removed };

/// The rows of an administration window fed by the server: only what the feed has reported
/// since the window subscribed, one row per user name (letter case aside, as the server finds
/// users), in the order the users were first reported. Each row remembers that order, so a
/// list sorted by a column keeps rows of equal cells in it. A row names its user by `Name()`.
template <typename Row>
class FeedRows {
 public:
  struct Entry {
    Row row;
    long long arrival = 0;
  };

  /// Applies one report whose record has been read into the row. A record without a user name
  /// names no row and changes nothing.
  FeedChange Apply(FeedKind kind, Row row) {
    const std::string name = row.Name();
    if (name.empty() || kind == FeedKind::Ignored) return FeedChange::None;
    if (kind == FeedKind::Remove)
      return m_rows.Remove(name) ? FeedChange::Removed : FeedChange::None;
    if (Entry* listed = m_rows.Item(name)) {
      listed->row = std::move(row);
      return FeedChange::Updated;
    }
    m_rows.Add(name, Entry{std::move(row), m_nextArrival++});
    return FeedChange::Added;
  }

  /// The row under the user name, or nullptr.
  const Entry* Find(std::string_view name) const { return m_rows.Item(name); }
  std::size_t Count() const { return m_rows.Count(); }
  /// A new subscription: the list starts again from the reports that follow.
  void Clear() { m_rows.Clear(); }

 private:
  KeyedCollection<Entry> m_rows;
  long long m_nextArrival = 0;
};

}  // namespace orvane
