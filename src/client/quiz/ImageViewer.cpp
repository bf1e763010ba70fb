/*
 * Shows a single picture in a tool window that deletes itself when closed, sized to the picture
 * plus the border allowance of OuterSize. ShowImage finds the screen of the owning window, and
 * shrinks the picture with ShownSize only when the window would not fit that screen's available
 * area. It then centres the window over its owner, shows it, fixes the size using the frame the
 * window system actually drew, and pulls it back inside the area with KeepOnScreen. Esc closes it.
 */
#include "client/quiz/ImageViewer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

namespace orvane::client {

QSize ImageViewer::ShownSize(QSize picture, QSize available) {
  // The room is the available size less the 10 by 30 allowance, and never less than 1 by 1.
  const QSize room = (available - OuterSize(QSize(0, 0))).expandedTo(QSize(1, 1));
  // A picture that fits is returned unchanged, and is never enlarged.
  if (picture.width() <= room.width() && picture.height() <= room.height()) return picture;
  // For example, a 1600x900 picture on a 1280x1000 area gets a room of 1270x970 and is scaled to
  // 1270x714. Expanding to at least 1 by 1 keeps a degenerate picture from producing an empty
  // window.
  return picture.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

ImageViewer::ImageViewer(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_picture(new QLabel(this)) {
  setObjectName("ImageViewer");
  setWindowTitle("Image Viewer");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::NonModal);
  // The window itself takes the keyboard, so Esc reaches it.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName("Image Viewer");
  setAccessibleDescription("The question's picture at full size; Esc closes it");
  m_picture->setObjectName("QImage");
  m_picture->setScaledContents(false);
  m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_picture->setAccessibleName("Question picture");
  m_picture->setAccessibleDescription("The picture of the question at full size");
}

void ImageViewer::ShowImage(const QImage& theImage) {
  // It opens on the screen of the window it belongs to, centred over that window.
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  // Without an owner, the viewer uses its own screen.
  const QScreen* shownOn = owner != nullptr ? owner->screen() : screen();
  // With no screen, the area is invalid, so the picture keeps its own size and the window is never
  // moved back onto the screen.
  const QRect available = shownOn != nullptr ? shownOn->availableGeometry() : QRect();
  const QSize shown =
      available.isValid() ? ShownSize(theImage.size(), available.size()) : theImage.size();
  // The picture is resampled only when its size changes, so a picture that fits is shown pixel for
  // pixel.
  const QImage picture = shown == theImage.size() ? theImage
                                                  : theImage.scaled(shown, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation);
  m_picture->setPixmap(QPixmap::fromImage(picture));
  // There is no layout, so the label is placed by hand at the top left at the shown size.
  m_picture->setGeometry(0, 0, shown.width(), shown.height());
  if (owner != nullptr) {
    // The frame is not known before show, so centring uses the OuterSize estimate.
    QRect placed(QPoint(0, 0), OuterSize(shown));
    placed.moveCenter(owner->frameGeometry().center());
    move(placed.topLeft());
  }
  show();
  // The outer size includes the frame the window system draws, which is known only once the
  // window exists; where it is not known yet the whole size goes to the window's own area.
  const QSize frame = frameGeometry().size() - size();
  // For an 800x600 picture and a drawn frame of 8 by 31, the fixed size is 802x599 expanded to
  // 802x600, so the picture area never gets smaller than the picture.
  setFixedSize((OuterSize(shown) - frame).expandedTo(shown));
  if (available.isValid()) KeepOnScreen(available);
  activateWindow();
  setFocus();
}

void ImageViewer::KeepOnScreen(const QRect& available) {
  const QRect outer = frameGeometry();
  // If the window is wider than the area, the upper bound drops to the left edge, which wins. For
  // an area spanning 0 to 1919, a 600-wide window at 1500 is moved to 1320.
  const int left = std::clamp(outer.left(), available.left(),
                              std::max(available.left(), available.right() - outer.width() + 1));
  const int top = std::clamp(outer.top(), available.top(),
                             std::max(available.top(), available.bottom() - outer.height() + 1));
  // The window is moved only when it actually reaches outside the area.
  if (left != outer.left() || top != outer.top()) move(left, top);
}

void ImageViewer::keyPressEvent(QKeyEvent* event) {
  // Other keys go to the base class.
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace orvane::client
