#pragma once

#include <Qt>

namespace orvane::client {

/// A window of fixed size with a title and a close button, but no maximise or minimise button.
inline constexpr Qt::WindowFlags kFixedWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

}  // namespace orvane::client
