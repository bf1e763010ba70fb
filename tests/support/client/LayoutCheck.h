#pragma once

#include <QSize>
#include <QString>
#include <vector>

class QWidget;

namespace orvane::support {

/// What is wrong with the layout of a shown window, one line per fault, empty when there is
/// none: the window is larger than the screen, a visible control lies (partly) outside the
/// window, a label is too small for its text, or a button too narrow for its caption. Controls
/// inside a scrolled area are left out, since scrolling brings them into view.
std::vector<QString> LayoutFaults(const QWidget& window, QSize screen);

}  // namespace orvane::support
