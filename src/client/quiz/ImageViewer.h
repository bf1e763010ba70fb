#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

class QLabel;

namespace orvane::client {

/// The "Image Viewer": a tool window that shows one question picture at its own size, or, when
/// that would not fit on the screen it opens on, as large as fits with its proportions kept.
/// Each one is independent of the test window's input, closes with Esc and deletes itself when
/// it is closed.
class ImageViewer : public QWidget {
  Q_OBJECT

 public:
  /// The window's outer size for a picture: the picture with room for the border and title.
  static QSize OuterSize(QSize picture) { return picture + QSize(10, 30); }
  /// The size a picture is shown at so that the window fits into the available screen area.
  static QSize ShownSize(QSize picture, QSize available);

  explicit ImageViewer(QWidget* parent = nullptr);

  /// Shows theImage at the top left and the window around it, without blocking: centred over
  /// the window it belongs to, and inside the available area of that window's screen.
  void ShowImage(const QImage& theImage);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  /// Moves the window, when it reaches beyond the available area, back inside it.
  void KeepOnScreen(const QRect& available);

  QLabel* m_picture;
};

}  // namespace orvane::client
