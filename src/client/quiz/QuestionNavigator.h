#pragma once

#include <QListView>
#include <vector>

#include "core/quiz/Navigator.h"

namespace orvane::client {

/// The row of small cells at the top of the test window, one per position, each showing whether
/// its question is answered, not answered, skipped or flagged. A click (or Space or Enter on a
/// cell) only says which position was asked for; the test window decides whether and how to
/// move there.
///
/// One view paints every cell in one style, from a model of the cells as they stand; a move
/// updates only the cells whose state changed. A test of a thousand questions is a thousand rows
/// of a model, not a thousand widgets, so it opens and moves as fast as a test of ten. Each cell
/// is an item a screen reader reads ("Question 3: skipped, shown now").
class QuestionNavigator : public QListView {
  Q_OBJECT

 public:
  explicit QuestionNavigator(QWidget* parent = nullptr);

  /// Shows these cells; cells shown as they are already are left alone.
  void SetCells(const std::vector<orvane::NavigatorCell>& cells);
  /// Fits the row's height to its cells, after a change of font.
  void FitHeight();

 signals:
  void PositionClicked(long long position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class CellModel;
  CellModel* m_model = nullptr;
};

}  // namespace orvane::client
