#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The text with its first character in upper case (Windows-1252 letters) and the rest unchanged.
std::string CapitalizeFirst(std::string_view text);

/// Replaces every occurrence of search by replacement, letter case counting. The search runs
/// from left to right and resumes after each inserted replacement, so text inside a replacement
/// is never replaced again. An empty search text changes nothing. Works on texts of any length.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);

/// Every piece of the text between separators, empty pieces included: "a||b" split at "|" gives
/// "a", "", "b", and an empty text gives one empty piece. An empty separator gives the whole text.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

/// The pieces with the separator between them; Split's inverse for pieces without it.
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

}  // namespace orvane
