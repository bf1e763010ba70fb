/*
 * Checks ImageViewer, a non-modal tool window without minimise or maximise buttons that ShowImage
 * fills with a child label named QImage. The label holds the picture unscaled at the top-left, or
 * shrunk by ShownSize to fit the screen's available area less OuterSize's border and title. The
 * viewer opens centred over its parent and is deleted when closed or when Esc is pressed. Each
 * test flushes deferred deletions to see the window actually destroyed.
 */
#include "client/quiz/ImageViewer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QtTest/QTest>

namespace orvane::client {
namespace {

TEST(ImageViewerTest, ShowsThePictureUnscaledAtItsTopLeft) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Created with new and never deleted here: closing deletes it, which the QPointer below
  // observes.
  auto* viewer = new ImageViewer;
  viewer->ShowImage(picture);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "Image Viewer");
  EXPECT_EQ(viewer->windowType(), Qt::Tool);
  EXPECT_FALSE(viewer->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(viewer->windowModality(), Qt::NonModal);
  const QLabel* shown = viewer->findChild<QLabel*>("QImage");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->geometry(), QRect(0, 0, 40, 20));
  EXPECT_EQ(shown->pixmap().size(), QSize(40, 20));
  // A 40x20 picture gives a 50x50 frame; the frame adds 10 pixels of width and 30 of height, the
  // same margin that makes 790x570 fit 800x600 exactly.
  EXPECT_EQ(viewer->frameGeometry().size(), QSize(50, 50));

  QPointer<ImageViewer> watched(viewer);
  viewer->close();
  // Closing only schedules the deletion; delivering the posted DeferredDelete events runs it, so
  // the QPointer becomes null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

TEST(ImageViewerTest, OpensCentredOverTheWindowItBelongsTo) {
  QWidget owner;
  const QRect available = owner.screen()->availableGeometry();
  // Places the owner half way across the available area, so a centred viewer must follow the owner
  // rather than the screen's centre.
  owner.setGeometry(available.left() + available.width() / 2, available.top() + 100, 300, 200);
  owner.show();
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  auto* viewer = new ImageViewer(&owner);
  viewer->ShowImage(picture);
  EXPECT_LE((viewer->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
            2);
  EXPECT_TRUE(available.contains(viewer->frameGeometry()));
  viewer->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ImageViewerTest, ShownSizeKeepsPicturesThatFitAndShrinksTheOthersInProportion) {
  struct Row {
    QSize picture;
    QSize available;
    QSize shown;
  };
  // Room is the available size less 10x30. A 791x570 picture scales to 790 wide and 570*790/791 =
  // 569.28, kept as 569. For 3000x1000 in 1014x738, width limits it: 1000*1014/3000 = 338. For
  // 500x2000 in 1270x770, height limits it: 500*770/2000 = 192.5, kept as 192.
  const Row rows[] = {
      {{40, 20}, {800, 600}, {40, 20}},
      {{790, 570}, {800, 600}, {790, 570}},  // exactly fits with the border and title
      {{791, 570}, {800, 600}, {790, 569}},
      {{3000, 1000}, {1024, 768}, {1014, 338}},
      {{500, 2000}, {1280, 800}, {192, 770}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.picture.width() << "x" << row.picture.height());
    EXPECT_EQ(ImageViewer::ShownSize(row.picture, row.available), row.shown);
  }
}

TEST(ImageViewerTest, APictureLargerThanTheScreenIsCappedToItInProportion) {
  QImage picture(5000, 2000, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QPointer<ImageViewer> viewer = new ImageViewer;
  viewer->ShowImage(picture);
  const QRect available = viewer->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(viewer->frameGeometry()))
      << viewer->frameGeometry().width() << "x" << viewer->frameGeometry().height();
  const QLabel* shown = viewer->findChild<QLabel*>("QImage");
  ASSERT_NE(shown, nullptr);
  // The pixmap is scaled to the label's size rather than drawn clipped inside a smaller or larger
  // label.
  EXPECT_EQ(shown->pixmap().size(), shown->size());
  EXPECT_TRUE(viewer->rect().contains(shown->geometry()));
  const double ratio = double(shown->width()) / shown->height();
  // 5000x2000 has a ratio of 2.5; a 1 percent tolerance allows for the rounding of the scaled
  // sides.
  EXPECT_NEAR(ratio, 2.5, 2.5 * 0.01);
  // As large as the screen allows: one side uses the whole room.
  const QSize room = available.size() - ImageViewer::OuterSize({0, 0});
  EXPECT_TRUE(shown->width() == room.width() || shown->height() == room.height());
  viewer->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ImageViewerTest, EscClosesTheViewer) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QPointer<ImageViewer> viewer = new ImageViewer;
  viewer->ShowImage(picture);
  // StrongFocus lets the viewer take keyboard focus, which QTest::keyClick needs to deliver Esc to
  // it.
  EXPECT_EQ(viewer->focusPolicy(), Qt::StrongFocus);
  QTest::keyClick(viewer, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.isNull());
}

}  // namespace
}  // namespace orvane::client
