#pragma once

#include <QSize>

namespace orvane::client {

/// The size the test window opens at on a screen with this much room: a share of the screen in
/// proportion to it (1344 x 918 on 1920 x 1080), at least its preferred size of 880 x 660, less
/// on a small screen, never below its minimum unless the screen itself is smaller.
QSize TestWindowSize(QSize available);
/// The smallest the window may be made on such a screen.
QSize TestWindowMinimumSize(QSize available);

}  // namespace orvane::client
