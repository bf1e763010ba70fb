#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Text that arrives from other systems is UTF-8 and may hold characters the wire's Windows-1252
// lacks. These helpers read it one character at a time and say what can be done with each.

/// The replacement character a byte that starts no well-formed UTF-8 sequence reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the UTF-8 character at `position` and moves `position` past it. A byte that starts no
/// well-formed sequence reads as kReplacementCharacter and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& position);

/// Appends the UTF-8 form of a code point (one above U+10FFFF appends the replacement character).
void AppendUtf8(std::string& out, char32_t codePoint);

/// Whether every byte of the text belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);

/// Whether Windows-1252 has the character, so the client can show it as it is.
bool HasWindows1252Form(char32_t codePoint);

/// The numeric character reference an HTML page shows the character by: "&#960;" for π.
std::string CharacterReference(char32_t codePoint);

/// The character for a person: "'π' (U+03C0, Greek small letter pi)"; the name is given for the
/// common mathematical and Greek characters and left out for the others.
std::string DescribeCharacter(char32_t codePoint);

/// The UTF-8 text with every character that Windows-1252 lacks written as its character
/// reference, so that an HTML page shows it.
std::string WithCharacterReferences(std::string_view utf8);

}  // namespace orvane
