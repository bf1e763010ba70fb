#pragma once

#include <QScrollArea>
#include <vector>

#include "core/quiz/Navigator.h"

class QHBoxLayout;
class QToolButton;

namespace orvane::client {

/// The row of small buttons at the top of the test window, one per position, each showing
/// whether its question is answered, not answered, skipped or flagged. A click only says which
/// position was asked for; the test window decides whether and how to move there.
class QuestionNavigator : public QScrollArea {
  Q_OBJECT

 public:
  explicit QuestionNavigator(QWidget* parent = nullptr);

  /// Shows these cells, one button each.
  void SetCells(const std::vector<orvane::NavigatorCell>& cells);

 signals:
  void PositionClicked(long long position);

 private:
  void ShowCell(QToolButton& button, const orvane::NavigatorCell& cell);

  QWidget* m_row = nullptr;
  QHBoxLayout* m_layout = nullptr;
  std::vector<QToolButton*> m_buttons;
};

}  // namespace orvane::client
