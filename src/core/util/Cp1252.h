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

/// UTF-8 text a person typed or a file held, made Windows-1252 (the wire's character set), or
/// why it cannot be.
struct Cp1252Conversion {
  std::string text;
  /// Empty when the conversion succeeded; else names the first character that has no
  /// Windows-1252 form, or the byte that is not UTF-8.
  std::string refusal;
};

/// Converts UTF-8 to Windows-1252, nothing lost: a letter followed by a combining accent is
/// first put together into the one character (Unicode's composed form, NFC), as keyboards and
/// the client send it, so "e" + U+0301 gives the same "é" as U+00E9. A character with no
/// Windows-1252 form and an ill-formed UTF-8 sequence are refused.
Cp1252Conversion ConvertUtf8ToCp1252(std::string_view text);

/// The upper-case form of a Windows-1252 letter (a-z, à-þ but ÷, š, œ, ž, ÿ); other bytes
/// unchanged.
char UpperCaseCp1252(char character);

/// The lower-case form of a Windows-1252 letter (A-Z, À-Þ but ×, Š, Œ, Ž, Ÿ); other bytes
/// unchanged.
char LowerCaseCp1252(char character);

}  // namespace orvane
