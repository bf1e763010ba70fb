/*
 * Reads a name out of a fixed buffer: everything before the first NUL, then at most 24 characters.
 */
#include "core/util/SessionName.h"

namespace orvane {

std::string SessionNameFromBuffer(std::string_view raw) {
  const std::string_view name = raw.substr(0, raw.find('\0'));
  return std::string(name.substr(0, kSessionNameBufferSize - 1));
}

}  // namespace orvane
