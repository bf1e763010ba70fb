#include "core/util/Cp1252.h"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/util/UnicodeText.h"

namespace orvane {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals its code point. The
// five bytes the code page leaves undefined keep their own number, so no byte is lost.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char kUnmappable = '?';

std::optional<char> Cp1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<char>(codePoint);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// The well-formed UTF-8 character at `position`, moving past it; nothing for a byte that starts
// no well-formed sequence, which is passed over.
std::optional<char32_t> NextWellFormed(std::string_view text, std::size_t& position) {
  const std::size_t start = position;
  const char32_t codePoint = NextCodePoint(text, position);
  if (codePoint == kReplacementCharacter && position - start == 1) return std::nullopt;
  return codePoint;
}

// A letter and the combining accent after it, and the one Windows-1252 character they make in
// the composed form: every character of the code page that has a decomposition.
struct Composition {
  char32_t base;
  char32_t accent;
  char32_t composed;
};

constexpr std::array<Composition, 58> kCompositions{{
    {0x0041, 0x0300, 0x00C0}, {0x0041, 0x0301, 0x00C1}, {0x0041, 0x0302, 0x00C2},
    {0x0041, 0x0303, 0x00C3}, {0x0041, 0x0308, 0x00C4}, {0x0041, 0x030A, 0x00C5},
    {0x0043, 0x0327, 0x00C7}, {0x0045, 0x0300, 0x00C8}, {0x0045, 0x0301, 0x00C9},
    {0x0045, 0x0302, 0x00CA}, {0x0045, 0x0308, 0x00CB}, {0x0049, 0x0300, 0x00CC},
    {0x0049, 0x0301, 0x00CD}, {0x0049, 0x0302, 0x00CE}, {0x0049, 0x0308, 0x00CF},
    {0x004E, 0x0303, 0x00D1}, {0x004F, 0x0300, 0x00D2}, {0x004F, 0x0301, 0x00D3},
    {0x004F, 0x0302, 0x00D4}, {0x004F, 0x0303, 0x00D5}, {0x004F, 0x0308, 0x00D6},
    {0x0055, 0x0300, 0x00D9}, {0x0055, 0x0301, 0x00DA}, {0x0055, 0x0302, 0x00DB},
    {0x0055, 0x0308, 0x00DC}, {0x0059, 0x0301, 0x00DD}, {0x0061, 0x0300, 0x00E0},
    {0x0061, 0x0301, 0x00E1}, {0x0061, 0x0302, 0x00E2}, {0x0061, 0x0303, 0x00E3},
    {0x0061, 0x0308, 0x00E4}, {0x0061, 0x030A, 0x00E5}, {0x0063, 0x0327, 0x00E7},
    {0x0065, 0x0300, 0x00E8}, {0x0065, 0x0301, 0x00E9}, {0x0065, 0x0302, 0x00EA},
    {0x0065, 0x0308, 0x00EB}, {0x0069, 0x0300, 0x00EC}, {0x0069, 0x0301, 0x00ED},
    {0x0069, 0x0302, 0x00EE}, {0x0069, 0x0308, 0x00EF}, {0x006E, 0x0303, 0x00F1},
    {0x006F, 0x0300, 0x00F2}, {0x006F, 0x0301, 0x00F3}, {0x006F, 0x0302, 0x00F4},
    {0x006F, 0x0303, 0x00F5}, {0x006F, 0x0308, 0x00F6}, {0x0075, 0x0300, 0x00F9},
    {0x0075, 0x0301, 0x00FA}, {0x0075, 0x0302, 0x00FB}, {0x0075, 0x0308, 0x00FC},
    {0x0079, 0x0301, 0x00FD}, {0x0079, 0x0308, 0x00FF}, {0x0053, 0x030C, 0x0160},
    {0x0073, 0x030C, 0x0161}, {0x0059, 0x0308, 0x0178}, {0x005A, 0x030C, 0x017D},
    {0x007A, 0x030C, 0x017E},
}};

// Characters whose composed form is another single character of the code page (the Kelvin and
// Angstrom signs, the Greek question mark and ano teleia, two spacing Greek accents).
constexpr std::array<std::pair<char32_t, char32_t>, 6> kEquivalents{{
    {0x037E, 0x003B},
    {0x0387, 0x00B7},
    {0x1FEF, 0x0060},
    {0x1FFD, 0x00B4},
    {0x212A, 0x004B},
    {0x212B, 0x00C5},
}};

std::optional<char32_t> Composed(char32_t base, char32_t accent) {
  for (const Composition& composition : kCompositions) {
    if (composition.base == base && composition.accent == accent) return composition.composed;
  }
  return std::nullopt;
}

char32_t Equivalent(char32_t codePoint) {
  for (const auto& [from, to] : kEquivalents) {
    if (from == codePoint) return to;
  }
  return codePoint;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte});
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    // Each byte of an ill-formed sequence stands for one lost character.
    const auto decoded = NextWellFormed(text, position);
    out.push_back(decoded ? Cp1252Byte(*decoded).value_or(kUnmappable) : kUnmappable);
  }
  return out;
}

Cp1252Conversion ConvertUtf8ToCp1252(std::string_view text) {
  // The code points first, so that an accent can join the letter before it.
  std::vector<char32_t> codePoints;
  codePoints.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    const auto decoded = NextWellFormed(text, position);
    if (!decoded) {
      position = start;
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[position]));
      return {{},
              "the byte " + std::string(byte) + " after '" + std::string(text.substr(0, position)) +
                  "' is not UTF-8; save the text as UTF-8"};
    }
    const char32_t codePoint = Equivalent(*decoded);
    const auto composed =
        codePoints.empty() ? std::nullopt : Composed(codePoints.back(), codePoint);
    if (composed) {
      codePoints.back() = *composed;
    } else {
      codePoints.push_back(codePoint);
    }
  }
  Cp1252Conversion conversion;
  conversion.text.reserve(codePoints.size());
  for (const char32_t codePoint : codePoints) {
    const auto byte = Cp1252Byte(codePoint);
    if (!byte) {
      return {{},
              "the character " + DescribeCharacter(codePoint) +
                  " has no Windows-1252 form, the character set the client uses; "
                  "write it without that character"};
    }
    conversion.text.push_back(*byte);
  }
  return conversion;
}

char UpperCaseCp1252(char character) {
  const auto byte = static_cast<unsigned char>(character);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
    return static_cast<char>(byte - 0x20);
  }
  if (byte == 0x9A || byte == 0x9C || byte == 0x9E) return static_cast<char>(byte - 0x10);
  if (byte == 0xFF) return static_cast<char>(0x9F);
  return character;
}

char LowerCaseCp1252(char character) {
  const auto byte = static_cast<unsigned char>(character);
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
    return static_cast<char>(byte + 0x20);
  }
  if (byte == 0x8A || byte == 0x8C || byte == 0x8E) return static_cast<char>(byte + 0x10);
  if (byte == 0x9F) return static_cast<char>(0xFF);
  return character;
}

}  // namespace orvane
