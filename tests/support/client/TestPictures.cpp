/*
 * Encodes a solid blue picture of the given size as PNG and returns the bytes in a string.
 */
#include "support/client/TestPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace orvane::support {

std::string PngBytes(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  // PNG data can hold zero bytes; the conversion keeps the whole length.
  return bytes.toStdString();
}

}  // namespace orvane::support
