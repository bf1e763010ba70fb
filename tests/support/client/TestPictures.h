#pragma once

#include <string>

namespace orvane::support {

/// A small real picture as the server sends it: PNG bytes, one byte per character.
std::string PngBytes(int width, int height);

}  // namespace orvane::support
