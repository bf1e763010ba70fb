#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// What the server relays of a typed chat line: the line without its control characters, tab
/// aside. A NUL, a bell or a line break inside a line would otherwise reach every member's
/// transcript as it came, where it cuts the text short, rings or forges a line of its own.
std::string RelayedChatLine(std::string_view line);

}  // namespace orvane
