#pragma once

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "client/platform/WireText.h"
#include "core/admin/FeedRows.h"
#include "core/util/KeyedCollection.h"

namespace orvane::client {

/// A row of a list that a server feed keeps up to date. It sorts by the list's sort column, cells
/// that are numbers by value, and rows with equal cells in the order their users were first
/// reported, so a sorted list keeps the order of arrival within equal values.
class FeedRowItem : public QTreeWidgetItem {
 public:
  explicit FeedRowItem(long long arrival) : m_arrival(arrival) {}

  /// Shows the cells in the row's columns. Only the cells that changed are set, so a report
  /// repaints no more than it changes and a list of a thousand users does not flicker.
  template <std::size_t N>
  void ShowCells(const std::array<std::string, N>& cells) {
    for (std::size_t column = 0; column < N; ++column) {
      const QString text = FromWire(cells[column]);
      if (this->text(static_cast<int>(column)) != text) setText(static_cast<int>(column), text);
    }
  }

  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  long long m_arrival;
};

/// The rows a feed has reported, shown in a list: each report changes the one row it concerns
/// in place, and only the cells that changed (a sorted list moves it only when its sorted cell
/// changed), so a thousand users update without flicker and the selection stays where it was.
template <typename Row>
class FeedListRows {
 public:
  explicit FeedListRows(QTreeWidget& list) : m_list(list) {}

  /// Applies a report read into the row; false when it changed nothing.
  bool Apply(orvane::FeedKind kind, const Row& row) {
    const std::string key = orvane::FoldKey(row.Name());
    switch (m_rows.Apply(kind, row)) {
      case orvane::FeedChange::Added: {
        auto* item = new FeedRowItem(m_rows.Find(row.Name())->arrival);
        item->ShowCells(row.cells);
        // A sorted list puts the new row in its place at once.
        m_list.addTopLevelItem(item);
        m_items[key] = item;
        return true;
      }
      case orvane::FeedChange::Updated:
        m_items[key]->ShowCells(row.cells);
        return true;
      case orvane::FeedChange::Removed:
        delete m_items[key];
        m_items.erase(key);
        return true;
      case orvane::FeedChange::None:
        break;
    }
    return false;
  }

  /// A new subscription: the list starts again from the reports that follow.
  void Clear() {
    m_rows.Clear();
    m_items.clear();
    m_list.clear();
  }

 private:
  QTreeWidget& m_list;
  orvane::FeedRows<Row> m_rows;
  /// The list's rows by user name, letter case folded as the rows' keys are.
  std::unordered_map<std::string, FeedRowItem*> m_items;
};

/// Lets the list be sorted by any column from the first click on its header on, keeping the
/// order of arrival until then.
void SortOnHeaderClick(QTreeWidget& list);

/// Gives the columns from firstColumn on these widths, in average characters of the list's font;
/// the last column takes what is left, so a list as wide as their sum shows every column.
void SizeColumns(QTreeWidget& list, int firstColumn, std::initializer_list<int> characters);

}  // namespace orvane::client
