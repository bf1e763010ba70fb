/*
 * Checks a shown window's geometry as the user would see it. LayoutFaults first compares the
 * window's outer frame with the screen size. It then walks every child widget that is visible
 * within the window and reports any whose rectangle, in window coordinates, leaves the window's
 * own rect, as well as any label or button whose text needs more room than it has. Separate
 * windows, and widgets shown through a scroll area's viewport, are skipped. Describe names each
 * widget by its class and object name for the report lines.
 */
#include "support/client/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QWidget>

namespace orvane::support {

namespace {

QString Describe(const QWidget& widget) {
  // "(unnamed)" stands in for a missing object name, so the report line still has two words.
  const QString name = widget.objectName().isEmpty() ? QString("(unnamed)") : widget.objectName();
  return QString("%1 %2").arg(widget.metaObject()->className(), name);
}

/// Whether scrolling, not the layout, decides where the widget is shown.
bool InsideScrolledArea(const QWidget& widget, const QWidget& window) {
  for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
       parent = parent->parentWidget()) {
    // The test is on the ancestor's parent, so only widgets under a scroll area's viewport are
    // skipped; the area's own scroll bars, which lie outside the viewport, are still checked.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    if (area != nullptr && area->viewport() == parent) return true;
  }
  return false;
}

/// Why the widget's text does not fit, or empty.
QString ClippedText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty()) return {};
    // A wrapped label trades width for height, so only its height is measured, against what its
    // text needs at its current width: a label 32 high whose text needs 48 at that width is
    // reported.
    if (label->wordWrap()) {
      const int needed = label->heightForWidth(label->width());
      return label->height() < needed ? QString("label \"%1\" is %2 high, needs %3")
                                            .arg(label->text())
                                            .arg(label->height())
                                            .arg(needed)
                                      : QString();
    }
    // An unwrapped label must hold its whole size hint in both directions.
    const QSize needed = label->sizeHint();
    return label->width() < needed.width() || label->height() < needed.height()
               ? QString("label \"%1\" is %2x%3, needs %4x%5")
                     .arg(label->text())
                     .arg(label->width())
                     .arg(label->height())
                     .arg(needed.width())
                     .arg(needed.height())
               : QString();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (button->text().isEmpty()) return {};
    // Buttons are checked for width only.
    const int needed = button->sizeHint().width();
    return button->width() < needed ? QString("button \"%1\" is %2 wide, needs %3")
                                          .arg(button->text())
                                          .arg(button->width())
                                          .arg(needed)
                                    : QString();
  }
  return {};
}

}  // namespace

std::vector<QString> LayoutFaults(const QWidget& window, QSize screen) {
  std::vector<QString> faults;
  // The frame geometry includes the title bar and borders, so a window whose contents fit the
  // screen can still be reported.
  const QSize outer = window.frameGeometry().size();
  if (outer.width() > screen.width() || outer.height() > screen.height()) {
    faults.push_back(QString("%1 is %2x%3, larger than the screen %4x%5")
                         .arg(Describe(window))
                         .arg(outer.width())
                         .arg(outer.height())
                         .arg(screen.width())
                         .arg(screen.height()));
  }
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    // isVisibleTo judges visibility relative to the window, so a control hidden itself or through
    // a hidden parent is skipped even before the window shows.
    if (!child->isVisibleTo(&window) || child->isWindow() || InsideScrolledArea(*child, window)) {
      continue;
    }
    // mapTo gives the child's origin in window coordinates: an 80x20 child at (350,10) in a window
    // 400 wide reaches x 430, so it is reported.
    const QRect where(child->mapTo(&window, QPoint(0, 0)), child->size());
    if (!window.rect().contains(where)) {
      faults.push_back(QString("%1 at (%2,%3 %4x%5) lies outside the window")
                           .arg(Describe(*child))
                           .arg(where.x())
                           .arg(where.y())
                           .arg(where.width())
                           .arg(where.height()));
    }
    const QString clipped = ClippedText(*child);
    // A single widget can produce two lines, one for where it lies and one for clipped text.
    if (!clipped.isEmpty()) faults.push_back(Describe(*child) + ": " + clipped);
  }
  return faults;
}

}  // namespace orvane::support
