#include "client/quiz/QuestionNavigator.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>

namespace orvane::client {
namespace {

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

// Colours that read apart for most kinds of colour blindness; the state is also in the text a
// screen reader speaks and in the tooltip.
QString MarkStyle(orvane::PositionMark mark) {
  switch (mark) {
    case orvane::PositionMark::Answered:
      return "background: #2e7d32; color: white;";
    case orvane::PositionMark::Skipped:
      return "background: #f9a825; color: black;";
    case orvane::PositionMark::ReadOnly:
      return "background: #e0e0e0; color: #424242;";
    case orvane::PositionMark::NotAnswered:
      break;
  }
  return "background: white; color: black;";
}

}  // namespace

QuestionNavigator::QuestionNavigator(QWidget* parent) : QScrollArea(parent) {
  setObjectName("Navigator");
  setAccessibleName("Question navigator");
  setAccessibleDescription(
      "One button per question showing whether it is answered, skipped or flagged; a button "
      "moves there where the Previous and Skip buttons could.");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_row = new QWidget;
  m_layout = new QHBoxLayout(m_row);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(3);
  m_layout->addStretch();
  setWidget(m_row);
}

void QuestionNavigator::SetCells(const std::vector<orvane::NavigatorCell>& cells) {
  while (m_buttons.size() > cells.size()) {
    delete m_buttons.back();
    m_buttons.pop_back();
  }
  while (m_buttons.size() < cells.size()) {
    auto* button = new QToolButton;
    const long long position = static_cast<long long>(m_buttons.size()) + 1;
    button->setObjectName(QString("NavQ%1").arg(position));
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QToolButton::clicked, this,
            [this, position] { emit PositionClicked(position); });
    m_layout->insertWidget(static_cast<int>(m_buttons.size()), button);
    m_buttons.push_back(button);
  }
  for (std::size_t index = 0; index < cells.size(); ++index)
    ShowCell(*m_buttons[index], cells[index]);
  const int rowHeight = m_buttons.empty() ? 0 : m_buttons.front()->sizeHint().height();
  setFixedHeight(rowHeight + horizontalScrollBar()->sizeHint().height() + 2);
  for (std::size_t index = 0; index < cells.size(); ++index) {
    if (cells[index].current) ensureWidgetVisible(m_buttons[index]);
  }
}

void QuestionNavigator::ShowCell(QToolButton& button, const orvane::NavigatorCell& cell) {
  const QString number = QString::number(cell.position);
  // The flag shows as a mark after the number, so it does not rest on colour alone.
  button.setText(cell.flagged ? number + QStringLiteral(" \u2691") : number);
  QString description = "Question " + number + ": " + MarkName(cell.mark);
  if (cell.flagged) description += ", flagged for review";
  if (cell.current) description += ", shown now";
  button.setToolTip(description);
  button.setAccessibleName(description);
  const QString border = cell.current ? "border: 2px solid #0d47a1;" : "border: 1px solid #757575;";
  button.setStyleSheet("QToolButton {" + MarkStyle(cell.mark) + border +
                       " border-radius: 3px; min-width: 22px; padding: 1px 4px;" +
                       (cell.current ? " font-weight: bold;" : "") + "}");
}

}  // namespace orvane::client
