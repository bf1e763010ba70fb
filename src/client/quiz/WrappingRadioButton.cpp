/*
 * Draws a radio button whose caption wraps beside the indicator, and sizes it to match. Measuring
 * and painting share one caption rectangle and one set of text flags, so the height from
 * heightForWidth fits the lines that paintEvent draws. The size hints pick a width that gives a
 * short caption one line and wraps a long one at about sixty characters.
 */
#include "client/quiz/WrappingRadioButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace orvane::client {
namespace {

// The same flags are used to measure and to draw, so the measured lines match the painted ones.
constexpr int kCaptionFlags = Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignLeft;
// A caption asks for about this many average characters a line before it wraps.
constexpr int kPreferredLineCharacters = 60;
// The narrowest a caption may be squeezed, counted in average characters.
constexpr int kMinimumLineCharacters = 12;
constexpr int kVerticalPadding = 2;

}  // namespace

WrappingRadioButton::WrappingRadioButton(QWidget* parent) : QRadioButton(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int WrappingRadioButton::IndicatorRoom() const {
  return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

QRect WrappingRadioButton::CaptionRect(int width) const {
  // The max keeps the width positive when the button is narrower than the indicator. A height of
  // 1<<20 lets boundingRect count every wrapped line without cutting any off.
  const int captionWidth = std::max(1, width - IndicatorRoom());
  return {IndicatorRoom(), kVerticalPadding, captionWidth, 1 << 20};
}

int WrappingRadioButton::heightForWidth(int width) const {
  const QRect caption = fontMetrics().boundingRect(CaptionRect(width), kCaptionFlags, text());
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
  // For example, three lines of 16 px give a caption 48 px tall; beside a 13 px indicator the
  // button is 48 + 4 = 52 px.
  return std::max(indicator, caption.height()) + 2 * kVerticalPadding;
}

QSize WrappingRadioButton::sizeHint() const {
  const int natural = fontMetrics().horizontalAdvance(text()) + IndicatorRoom() + 2;
  const int preferred =
      IndicatorRoom() + fontMetrics().averageCharWidth() * kPreferredLineCharacters;
  // With a 7 px average character and 20 px of indicator room, the preferred width is 440 px. A
  // shorter caption keeps its one-line width.
  const int width = std::min(natural, preferred);
  return {width, heightForWidth(width)};
}

QSize WrappingRadioButton::minimumSizeHint() const {
  const int width = IndicatorRoom() + fontMetrics().averageCharWidth() * kMinimumLineCharacters;
  // The minimum height is measured at the hinted width, not at the narrower minimum width.
  return {std::min(width, sizeHint().width()), heightForWidth(sizeHint().width())};
}

void WrappingRadioButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The indicator stands beside the caption's first line, not in the middle of a tall button.
  QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
  const int firstLine = fontMetrics().height();
  // A 16 px line beside a 13 px indicator puts its top at 2 + 1 = 3.
  indicator.moveTop(kVerticalPadding + std::max(0, (firstLine - indicator.height()) / 2));
  QStyleOptionButton indicatorOption = option;
  indicatorOption.rect = indicator;
  painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicatorOption);

  // Clipping to the widget keeps the unbounded caption height inside the button.
  const QRect caption = CaptionRect(width()).intersected(rect());
  style()->drawItemText(&painter, caption, kCaptionFlags, option.palette, isEnabled(), text(),
                        QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The focus frame hugs the drawn text, 2 px wider on each side.
    focus.rect = fontMetrics().boundingRect(caption, kCaptionFlags, text()).adjusted(-2, 0, 2, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool WrappingRadioButton::hitButton(const QPoint& pos) const {
  // Any point in the button counts, including the wrapped lines below the indicator.
  return rect().contains(pos);
}

}  // namespace orvane::client
