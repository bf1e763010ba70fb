#pragma once

#include <string>
#include <vector>

#include "server/store/Store.h"

namespace orvane::server {

/// Earlier command lines stored user names and aliases as the UTF-8 the operator typed, which
/// the client never sends ("chloé" arrived as Windows-1252 and was not found). This converts
/// every such name and alias to Windows-1252, once: a converted text is no longer UTF-8 with
/// accents, so a second run finds nothing. A text is taken for UTF-8 only when it has bytes
/// above 0x7F that all form UTF-8 characters of the code page, which Windows-1252 names from a
/// client almost never do. Returns one line per change, for the operator.
std::vector<std::string> ConvertStoredUtf8(Store& store);

}  // namespace orvane::server
