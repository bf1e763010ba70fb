#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// The escaped form of a text: the sixteen separator characters ("%", "=", "&", ")", "(", "[",
/// "]", "|", ":", ";", "'", "<", ">", ",", "#" and CR LF) written as "%25" ... "%71" and "%CR".
std::string EscapeScriptText(std::string_view text);

/// Turns the escaped form back into the text; unescaping an escaped text gives it back exactly.
std::string UnescapeScriptText(std::string_view text);

}  // namespace orvane
