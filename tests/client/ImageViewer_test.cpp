/*
 * Checks that ImageViewer shows a picture at its own size in the top-left corner of a non-modal
 * tool window with no minimize or maximize buttons. It also checks that closing the viewer deletes
 * it.
 */
#include "client/quiz/ImageViewer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace orvane::client {
namespace {

TEST(ImageViewerTest, ShowsThePictureUnscaledAtItsTopLeft) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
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
  // The frame is expected to be 50 by 50 although the picture is only 40 by 20, so the window's
  // size does not follow the picture.
  EXPECT_EQ(viewer->frameGeometry().size(), QSize(50, 50));

  QPointer<ImageViewer> watched(viewer);
  viewer->close();
  // close() only posts a deferred delete; flushing DeferredDelete events runs it, and only then
  // does the QPointer turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

}  // namespace
}  // namespace orvane::client
