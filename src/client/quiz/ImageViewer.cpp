#include "client/quiz/ImageViewer.h"

#include <QLabel>
#include <QPixmap>

namespace orvane::client {

ImageViewer::ImageViewer(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_picture(new QLabel(this)) {
  setObjectName("ImageViewer");
  setWindowTitle("Image Viewer");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::NonModal);
  m_picture->setObjectName("QImage");
  m_picture->setScaledContents(false);
  m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageViewer::ShowImage(const QImage& theImage) {
  m_picture->setPixmap(QPixmap::fromImage(theImage));
  m_picture->setGeometry(0, 0, theImage.width(), theImage.height());
  show();
  // The outer size includes the frame the window system draws, which is known only once the
  // window exists; where it is not known yet the whole size goes to the window's own area.
  const QSize frame = frameGeometry().size() - size();
  setFixedSize((OuterSize(theImage.size()) - frame).expandedTo(theImage.size()));
}

}  // namespace orvane::client
