/*
 * Decodes base64 in either the standard or the URL-safe alphabet, skipping white space. Every four
 * characters fill a 24-bit group, which gives three bytes. At the end, a short group is accepted
 * only with the matching padding: two characters with "==", three characters with "=".
 */
#include "core/bankimport/Base64.h"

#include <cstdint>

namespace orvane {
namespace {

// '+' and '-' both map to 62, and '/' and '_' both map to 63, so both alphabets decode; -1 marks a
// character outside both.
int SextetOf(char character) {
  if (character >= 'A' && character <= 'Z') return character - 'A';
  if (character >= 'a' && character <= 'z') return character - 'a' + 26;
  if (character >= '0' && character <= '9') return character - '0' + 52;
  if (character == '+' || character == '-') return 62;
  if (character == '/' || character == '_') return 63;
  return -1;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int sextets = 0;
  int padding = 0;
  for (char character : text) {
    if (character == ' ' || character == '\n' || character == '\r' || character == '\t') continue;
    // A '=' only counts toward the padding; any letter after it fails on the check below.
    if (character == '=') {
      ++padding;
      continue;
    }
    const int sextet = SextetOf(character);
    // Nothing may follow the padding.
    if (sextet < 0 || padding > 0) return std::nullopt;
    // Each sextet shifts in 6 bits; after four the group holds 24 bits, which are split into three
    // bytes.
    group = (group << 6) | static_cast<std::uint32_t>(sextet);
    if (++sextets == 4) {
      bytes += static_cast<char>(group >> 16);
      bytes += static_cast<char>((group >> 8) & 0xFF);
      bytes += static_cast<char>(group & 0xFF);
      group = 0;
      sextets = 0;
    }
  }
  // A last group of two or three characters must be padded to four.
  if (sextets == 0 && padding == 0) return bytes;
  // Two sextets hold 12 bits, the last 4 of them padding: "QQ==" gives 16 << 6 | 16 = 1040, and
  // 1040 >> 4 = 65, the byte 'A'.
  if (sextets == 2 && padding == 2) {
    bytes += static_cast<char>(group >> 4);
    return bytes;
  }
  // Three sextets hold 18 bits: two bytes, with 2 bits of padding shifted off.
  if (sextets == 3 && padding == 1) {
    bytes += static_cast<char>(group >> 10);
    bytes += static_cast<char>((group >> 2) & 0xFF);
    return bytes;
  }
  // Any other ending fails: a lone leftover sextet, padding after a whole group ("QUJD="), or
  // padding of the wrong length.
  return std::nullopt;
}

}  // namespace orvane
