#pragma once

#include <QSize>

namespace orvane::client {

/// The size the test window opens at on a screen with this much room: its preferred size, or
/// less on a small screen, never below its minimum unless the screen itself is smaller.
QSize TestWindowSize(QSize available);
/// The smallest the window may be made on such a screen.
QSize TestWindowMinimumSize(QSize available);

}  // namespace orvane::client
