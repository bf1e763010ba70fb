#pragma once

#include <string>
#include <string_view>

namespace orvane::server {

/// Wire text made safe for one log line: control characters become '?', and anything past
/// 80 characters is cut, so a client cannot forge or flood log lines.
std::string LogText(std::string_view text);

}  // namespace orvane::server
