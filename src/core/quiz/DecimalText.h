#pragma once

#include <optional>
#include <string_view>

namespace orvane {

/// The number a text spells as a plain decimal integer ("12", "-3"): the whole text and nothing
/// else, no blanks, no fraction; nullopt otherwise or when it does not fit.
std::optional<long long> ReadDecimal(std::string_view text);

}  // namespace orvane
