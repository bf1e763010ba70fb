/*
 * Sorting and sizing helpers for lists that a server feed keeps up to date. Rows compare by the
 * feed's own cell order and then by arrival. A click on the header switches on Qt's sorting by
 * that column.
 */
#include "client/admin/FeedList.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "core/admin/FeedRows.h"

namespace orvane::client {

bool FeedRowItem::operator<(const QTreeWidgetItem& other) const {
  // An item that is not yet in a list compares by its first column.
  const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
  const int order = orvane::CompareFeedCells(ToWire(text(column)), ToWire(other.text(column)));
  // Equal cells fall back to arrival order. Against an item that is not a FeedRowItem, this row is
  // never the smaller.
  if (order != 0) return order < 0;
  const auto* otherRow = dynamic_cast<const FeedRowItem*>(&other);
  return otherRow != nullptr && m_arrival < otherRow->m_arrival;
}

void SortOnHeaderClick(QTreeWidget& list) {
  list.header()->setSectionsClickable(true);
  QObject::connect(list.header(), &QHeaderView::sectionClicked, &list, [&list](int column) {
    // From here on the header sorts by the clicked column and turns the order on each click.
    if (list.isSortingEnabled()) return;
    list.setSortingEnabled(true);
    list.sortByColumn(column, Qt::AscendingOrder);
  });
}

void SizeColumns(QTreeWidget& list, int firstColumn, std::initializer_list<int> characters) {
  const int charWidth = list.fontMetrics().averageCharWidth();
  int column = firstColumn;
  for (const int width : characters) list.header()->resizeSection(column++, charWidth * width);
}

}  // namespace orvane::client
