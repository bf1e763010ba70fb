#include "client/quiz/TestWindowSize.h"

namespace orvane::client {
namespace {

constexpr QSize kPreferredSize(880, 660);
constexpr QSize kMinimumSize(560, 440);
// Room left for the window's frame and the desktop's panels.
constexpr int kScreenMargin = 40;
// On a large screen the window takes this share of it, so the test reads at a size in
// proportion to the screen rather than as a small window in its middle.
constexpr double kWidthShare = 0.7;
constexpr double kHeightShare = 0.85;

QSize Room(QSize available) {
  return available - QSize(kScreenMargin, kScreenMargin);
}

}  // namespace

QSize TestWindowSize(QSize available) {
  const QSize share(static_cast<int>(available.width() * kWidthShare),
                    static_cast<int>(available.height() * kHeightShare));
  return kPreferredSize.expandedTo(share)
      .boundedTo(Room(available))
      .expandedTo(TestWindowMinimumSize(available));
}

QSize TestWindowMinimumSize(QSize available) {
  return kMinimumSize.boundedTo(Room(available));
}

}  // namespace orvane::client
