#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// The attribute a headers frame's opening line carries when its parameter is in the escaped
/// form. Only a peer that said it reads that form is sent one (kParameterEscapesCommand, the
/// "ParameterEscapes" setting); every receiver of ours reads it.
inline constexpr std::string_view kEscapedParameterAttribute = " PARAM='ESCAPED'";
inline constexpr std::string_view kParameterTag = "PARAM";
inline constexpr std::string_view kEscapedParameterValue = "ESCAPED";

/// Whether a parameter holds a marker that would make its line read as an opening line.
bool ParameterNeedsEscape(std::string_view parameter);

/// The escaped form of a parameter: "%" written as "%25", and the space inside every
/// "BEGIN HEADERS" and "BEGIN PACKET" as "%20", so no marker is left in it.
std::string EscapeParameter(std::string_view parameter);

/// Undoes EscapeParameter: "%25" is "%" and "%20" a space; any other "%" stays as it is.
std::string UnescapeParameter(std::string_view escaped);

}  // namespace orvane
