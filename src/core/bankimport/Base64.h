#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// The bytes of a base64 text (white space between its characters is allowed), or none when it
/// is not whole base64: a character outside the alphabet, or a length that cuts a group short,
/// as a truncated export does.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace orvane
