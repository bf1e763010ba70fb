/*
 * Decodes and encodes UTF-8 one code point at a time, and uses that to tell which characters
 * Windows-1252 can carry. IsUtf8 and WithCharacterReferences step a position through the text with
 * NextCodePoint, which reads a malformed byte as the replacement character and moves one byte.
 * HasWindows1252Form tests a character by a round trip through the Windows-1252 conversion. The
 * other helpers print a character as a numeric reference or as a description naming it from a
 * small table.
 */
#include "core/util/UnicodeText.h"

#include <array>
#include <cstdio>
#include <utility>

#include "core/util/Cp1252.h"

namespace orvane {
namespace {

// A continuation byte has the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The characters teachers' question banks use most that Windows-1252 lacks, named as a reader
// knows them.
constexpr std::array<std::pair<char32_t, const char*>, 40> kNames{{
    {0x03B1, "Greek small letter alpha"},
    {0x03B2, "Greek small letter beta"},
    {0x03B3, "Greek small letter gamma"},
    {0x03B4, "Greek small letter delta"},
    {0x03B5, "Greek small letter epsilon"},
    {0x03B8, "Greek small letter theta"},
    {0x03BB, "Greek small letter lambda"},
    {0x03BC, "Greek small letter mu"},
    {0x03C0, "Greek small letter pi"},
    {0x03C1, "Greek small letter rho"},
    {0x03C3, "Greek small letter sigma"},
    {0x03C4, "Greek small letter tau"},
    {0x03C6, "Greek small letter phi"},
    {0x03C9, "Greek small letter omega"},
    {0x0394, "Greek capital letter delta"},
    {0x03A3, "Greek capital letter sigma"},
    {0x03A9, "Greek capital letter omega"},
    {0x2190, "leftwards arrow"},
    {0x2192, "rightwards arrow"},
    {0x21D2, "rightwards double arrow"},
    {0x2200, "for all"},
    {0x2203, "there exists"},
    {0x2208, "element of"},
    {0x2211, "n-ary summation"},
    {0x2212, "minus sign"},
    {0x221A, "square root"},
    {0x221E, "infinity"},
    {0x2220, "angle"},
    {0x2227, "logical and"},
    {0x2228, "logical or"},
    {0x2229, "intersection"},
    {0x222A, "union"},
    {0x222B, "integral"},
    {0x2248, "almost equal to"},
    {0x2260, "not equal to"},
    {0x2261, "identical to"},
    {0x2264, "less-than or equal to"},
    {0x2265, "greater-than or equal to"},
    {0x2282, "subset of"},
    {0x22C5, "dot operator"},
}};

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& position) {
  // Reads past the end as 0, which is no continuation byte, so a sequence cut off by the end of
  // the text fails the checks below and moves only one byte.
  const auto at = [&](std::size_t offset) -> unsigned char {
    return position + offset < text.size() ? static_cast<unsigned char>(text[position + offset])
                                           : 0;
  };
  const unsigned char lead = at(0);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t codePoint = 0;
  // The lead byte fixes the length and its payload bits; the second byte's range is narrowed after
  // E0, ED, F0 and F4. Leads C0, C1, F5 to FF and stray continuation bytes leave length 0.
  // Example: CF 80 gives length 2, payload 0x0F, then (0x0F << 6) | 0x00 = U+03C0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  // Overlong forms, surrogates and code points above U+10FFFF are not well formed.
  if (length == 0 || at(1) < low || at(1) > high) {
    ++position;
    return kReplacementCharacter;
  }
  // Only the second byte has the narrowed range; the later ones need only be continuations, and
  // each adds six payload bits.
  for (std::size_t offset = 1; offset < length; ++offset) {
    if (!IsContinuation(at(offset))) {
      ++position;
      return kReplacementCharacter;
    }
    codePoint = (codePoint << 6) | (at(offset) & 0x3F);
  }
  position += length;
  return codePoint;
}

// Picks 1 to 4 bytes by magnitude: U+03C0 is below 0x800, so it writes 0xC0 | (0x3C0 >> 6) = 0xCF,
// then 0x80 | 0x00 = 0x80.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool IsUtf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t start = position;
    // An error is a replacement character after a one-byte step; a real U+FFFD in the text is EF
    // BF BD, a three-byte step, so it is not mistaken for one.
    if (NextCodePoint(text, position) == kReplacementCharacter && position - start == 1) {
      return false;
    }
  }
  return true;
}

bool HasWindows1252Form(char32_t codePoint) {
  if (codePoint < 0x80) return true;
  std::string utf8;
  AppendUtf8(utf8, codePoint);
  // True only when converting the UTF-8 form to Windows-1252 and back returns the same bytes;
  // ASCII is accepted without converting.
  return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8;
}

std::string CharacterReference(char32_t codePoint) {
  return "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
}

std::string DescribeCharacter(char32_t codePoint) {
  std::string text = "'";
  AppendUtf8(text, codePoint);
  char number[16];
  // %04X pads to at least four hex digits: 0x41 gives U+0041, and a code point above U+FFFF prints
  // five or six.
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
  text += "' (";
  text += number;
  // Linear search; each code point appears once in the table, so at most one name is added.
  for (const auto& [named, name] : kNames) {
    if (named == codePoint) {
      text += ", ";
      text += name;
    }
  }
  return text + ")";
}

std::string WithCharacterReferences(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t position = 0; position < utf8.size();) {
    const std::size_t start = position;
    const char32_t codePoint = NextCodePoint(utf8, position);
    if (HasWindows1252Form(codePoint)) {
      // Characters kept are copied as their own input bytes, not re-encoded.
      out.append(utf8.substr(start, position - start));
    } else {
      out += CharacterReference(codePoint);
    }
  }
  return out;
}

}  // namespace orvane
