#pragma once

#include <string_view>

namespace orvane {

/// The first fields that tell the lines of a test document apart; the saved-session text reuses
/// the variables and order lines, and the server reads the header and identifier lines.
inline constexpr std::string_view kHeaderMarker = "{HEADER}";
inline constexpr std::string_view kTriggerMarker = "{TRIGGER}";
inline constexpr std::string_view kVariablesMarker = "{VARIABLES}";
inline constexpr std::string_view kTestIdMarker = "{TESTID}";
inline constexpr std::string_view kOrderMarker = "{ORDER}";
/// The separator inside trigger and variable lines.
inline constexpr std::string_view kElementSeparator = "|:|";

}  // namespace orvane
