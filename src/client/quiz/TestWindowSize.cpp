#include "client/quiz/TestWindowSize.h"

namespace orvane::client {
namespace {

constexpr QSize kPreferredSize(880, 660);
constexpr QSize kMinimumSize(560, 440);
// Room left for the window's frame and the desktop's panels.
constexpr int kScreenMargin = 40;

QSize Room(QSize available) {
  return available - QSize(kScreenMargin, kScreenMargin);
}

}  // namespace

QSize TestWindowSize(QSize available) {
  return kPreferredSize.boundedTo(Room(available)).expandedTo(TestWindowMinimumSize(available));
}

QSize TestWindowMinimumSize(QSize available) {
  return kMinimumSize.boundedTo(Room(available));
}

}  // namespace orvane::client
