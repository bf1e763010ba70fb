#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orvane::client {

/// Wire and core text (Windows-1252 bytes) as a widget shows it.
QString FromWire(std::string_view text);

/// A widget's text as the wire and the core hold it; characters the code page lacks become "?".
std::string ToWire(const QString& text);

}  // namespace orvane::client
