/*
 * Converts text between the Windows-1252 bytes of the wire and Qt strings, by way of UTF-8.
 */
#include "client/platform/WireText.h"

#include "core/util/Cp1252.h"

namespace orvane::client {

QString FromWire(std::string_view text) {
  return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string ToWire(const QString& text) {
  return Utf8ToCp1252(text.toStdString());
}

}  // namespace orvane::client
