#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

class QLabel;

namespace orvane::client {

/// The "Image Viewer": a tool window that shows one question picture at its own size. Each one
/// is independent of the test window's input and deletes itself when it is closed.
class ImageViewer : public QWidget {
  Q_OBJECT

 public:
  /// The window's outer size for a picture: the picture with room for the border and title.
  static QSize OuterSize(QSize picture) { return picture + QSize(10, 30); }

  explicit ImageViewer(QWidget* parent = nullptr);

  /// Shows theImage unscaled at the top left and the window around it, without blocking.
  void ShowImage(const QImage& theImage);

 private:
  QLabel* m_picture;
};

}  // namespace orvane::client
