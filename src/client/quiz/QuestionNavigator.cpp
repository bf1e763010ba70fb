#include "client/quiz/QuestionNavigator.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace orvane::client {
namespace {

constexpr int kSpacing = 3;
constexpr int kPadding = 5;

QString MarkName(orvane::PositionMark mark) {
  switch (mark) {
    case orvane::PositionMark::Answered:
      return "answered";
    case orvane::PositionMark::Skipped:
      return "skipped";
    case orvane::PositionMark::ReadOnly:
      return "page to read";
    case orvane::PositionMark::NotAnswered:
      break;
  }
  return "not answered";
}

struct CellColours {
  QColor background;
  QColor text;
};

// Colours that read apart for most kinds of colour blindness, kept on black and on white; the
// state is also in the text a screen reader speaks and in the tooltip.
CellColours ColoursOf(orvane::PositionMark mark) {
  switch (mark) {
    case orvane::PositionMark::Answered:
      return {QColor(0x2e, 0x7d, 0x32), Qt::white};
    case orvane::PositionMark::Skipped:
      return {QColor(0xf9, 0xa8, 0x25), Qt::black};
    case orvane::PositionMark::ReadOnly:
      return {QColor(0xe0, 0xe0, 0xe0), QColor(0x42, 0x42, 0x42)};
    case orvane::PositionMark::NotAnswered:
      break;
  }
  return {Qt::white, Qt::black};
}

// The flag shows as a mark after the number, so it does not rest on colour alone.
QString CellCaption(const orvane::NavigatorCell& cell) {
  const QString number = QString::number(cell.position);
  return cell.flagged ? number + QStringLiteral(" \u2691") : number;
}

QString CellDescription(const orvane::NavigatorCell& cell) {
  QString description = "Question " + QString::number(cell.position) + ": " + MarkName(cell.mark);
  if (cell.flagged) description += ", flagged for review";
  if (cell.current) description += ", shown now";
  return description;
}

constexpr int kMarkRole = Qt::UserRole;
constexpr int kCurrentRole = Qt::UserRole + 1;

/// Paints every cell alike: its mark's colours, a heavy border and bold number on the question
/// shown, an amber border on the cell the keyboard is on.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const auto mark = static_cast<orvane::PositionMark>(index.data(kMarkRole).toInt());
    const bool current = index.data(kCurrentRole).toBool();
    const CellColours colours = ColoursOf(mark);
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int borderWidth = current || focused ? 2 : 1;
    QPen pen(focused   ? QColor(0xff, 0xab, 0x00)
             : current ? QColor(0x0d, 0x47, 0xa1)
                       : QColor(0x75, 0x75, 0x75));
    pen.setWidth(borderWidth);
    painter->setPen(pen);
    painter->setBrush(colours.background);
    const QRectF box =
        QRectF(option.rect)
            .adjusted(borderWidth / 2.0, borderWidth / 2.0, -borderWidth / 2.0, -borderWidth / 2.0);
    painter->drawRoundedRect(box, 3, 3);
    QFont font = option.font;
    font.setBold(current);
    painter->setFont(font);
    painter->setPen(colours.text);
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Every cell is as wide as the widest caption the test can have, so the row is a grid.
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString widest =
        QString(QString::number(index.model()->rowCount()).size(), '8') + QStringLiteral(" \u2691");
    return {metrics.horizontalAdvance(widest) + 2 * kPadding, metrics.height() + kPadding};
  }
};

}  // namespace

/// The cells as they stand; a change tells the view only about the cells that changed.
class QuestionNavigator::CellModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const orvane::NavigatorCell& cell = m_cells[static_cast<std::size_t>(index.row())];
    switch (role) {
      case Qt::DisplayRole:
        return CellCaption(cell);
      case Qt::ToolTipRole:
      case Qt::AccessibleTextRole:
        return CellDescription(cell);
      case kMarkRole:
        return static_cast<int>(cell.mark);
      case kCurrentRole:
        return cell.current;
      default:
        return {};
    }
  }

  /// Takes the cells; returns the row of the question shown, or -1.
  int Set(const std::vector<orvane::NavigatorCell>& cells) {
    if (cells.size() != m_cells.size()) {
      beginResetModel();
      m_cells = cells;
      endResetModel();
    } else {
      for (std::size_t row = 0; row < cells.size(); ++row) {
        if (cells[row] == m_cells[row]) continue;
        m_cells[row] = cells[row];
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed);
      }
    }
    for (std::size_t row = 0; row < m_cells.size(); ++row) {
      if (m_cells[row].current) return static_cast<int>(row);
    }
    return -1;
  }

 private:
  std::vector<orvane::NavigatorCell> m_cells;
};

QuestionNavigator::QuestionNavigator(QWidget* parent) : QListView(parent) {
  setObjectName("Navigator");
  setAccessibleName("Question navigator");
  setAccessibleDescription(
      "One cell per question showing whether it is answered, skipped or flagged; Space or a "
      "click on a cell moves there where the Previous and Skip buttons could.");
  m_model = new CellModel(this);
  setModel(m_model);
  setItemDelegate(new CellDelegate(this));
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setUniformItemSizes(true);
  setSpacing(kSpacing);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFocusPolicy(Qt::TabFocus);
  connect(this, &QListView::clicked, this,
          [this](const QModelIndex& index) { emit PositionClicked(index.row() + 1LL); });
}

void QuestionNavigator::SetCells(const std::vector<orvane::NavigatorCell>& cells) {
  const bool resized = static_cast<int>(cells.size()) != m_model->rowCount();
  const QModelIndex before = currentIndex();
  const int shown = m_model->Set(cells);
  if (resized) FitHeight();
  if (shown < 0) return;
  const QModelIndex current = m_model->index(shown);
  // The keyboard starts from the question shown; the row scrolls only when that one moved.
  if (resized || before != current) {
    setCurrentIndex(current);
    scrollTo(current);
  }
}

void QuestionNavigator::FitHeight() {
  const int rows = m_model->rowCount();
  const int cellHeight = rows == 0 ? 0 : sizeHintForRow(0) + 2 * kSpacing;
  setFixedHeight(cellHeight + horizontalScrollBar()->sizeHint().height() + 2);
}

void QuestionNavigator::keyPressEvent(QKeyEvent* event) {
  // Space and Enter press the cell the keyboard is on, as a click does; Enter is not Next here.
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
      currentIndex().isValid()) {
    emit PositionClicked(currentIndex().row() + 1LL);
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace orvane::client
