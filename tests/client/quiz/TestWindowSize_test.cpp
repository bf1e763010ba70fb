#include "client/quiz/TestWindowSize.h"

#include <gtest/gtest.h>

namespace orvane::client {
namespace {

TEST(TestWindowSizeTest, OpensInProportionToTheScreenAndAlwaysFitsIt) {
  struct Row {
    QSize available;
    QSize opens;
  };
  const Row rows[] = {
      {{1920, 1080}, {1344, 918}},  // a share of a large screen, not a small window in its middle
      {{2560, 1400}, {1792, 1190}}, {{1280, 800}, {896, 680}},
      {{1024, 768}, {880, 660}},  // the preferred size where it fits
      {{1024, 728}, {880, 660}},  // a screen with a panel
      {{800, 600}, {760, 560}},   // less than preferred, all the room there is
      {{500, 400}, {460, 360}},   // a screen smaller than the minimum
  };
  for (const Row& row : rows) {
    const QSize opens = TestWindowSize(row.available);
    EXPECT_EQ(opens, row.opens) << row.available.width() << "x" << row.available.height();
    EXPECT_LE(opens.width(), row.available.width() - 40);
    EXPECT_LE(opens.height(), row.available.height() - 40);
  }
}

}  // namespace
}  // namespace orvane::client
