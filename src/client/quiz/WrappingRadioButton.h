#pragma once

#include <QRadioButton>

namespace orvane::client {

/// A radio button whose caption wraps onto as many lines as the width allows, so a long option
/// makes the button taller instead of the window wider. The caption stays the button's text
/// (and so its accessible name); a click anywhere on the button chooses it.
class WrappingRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit WrappingRadioButton(QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  /// The room the indicator and the gap after it take from the left.
  int IndicatorRoom() const;
  QRect CaptionRect(int width) const;
};

}  // namespace orvane::client
