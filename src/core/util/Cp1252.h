#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// Decodes Windows-1252 text to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D,
/// 0x8F, 0x90, 0x9D) become the code points of the same number, so every byte round-trips.
std::string Cp1252ToUtf8(std::string_view text);

/// Encodes UTF-8 text as Windows-1252; a character the code page lacks, and each byte of an
/// invalid UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

/// The upper-case form of a Windows-1252 letter (a-z, à-þ but ÷, š, œ, ž, ÿ); other bytes
/// unchanged.
char UpperCaseCp1252(char character);

/// The lower-case form of a Windows-1252 letter (A-Z, À-Þ but ×, Š, Œ, Ž, Ÿ); other bytes
/// unchanged.
char LowerCaseCp1252(char character);

}  // namespace orvane
