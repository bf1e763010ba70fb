#include "core/util/TextFileEncoding.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/util/Cp1252.h"
#include "core/util/UnicodeText.h"

namespace orvane {
namespace {

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// UTF-16 units to UTF-8; a lone surrogate becomes U+FFFD, which no later check takes for a
// character of the code page.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  auto unit = [&](std::size_t index) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[index]);
    const auto second = static_cast<unsigned char>(bytes[index + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
  };
  std::string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
    const char32_t high = unit(index);
    if (high >= 0xD800 && high <= 0xDBFF && index + 3 < bytes.size()) {
      const char32_t low = unit(index + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        index += 2;
        continue;
      }
    }
    AppendUtf8(out, high >= 0xD800 && high <= 0xDFFF ? char32_t{0xFFFD} : high);
  }
  return out;
}

// UTF-16 without a byte-order mark is told by its zero bytes: text that is mostly ASCII has a
// zero in every other byte, on the odd side for little endian, on the even side for big.
std::optional<bool> UnmarkedUtf16BigEndian(std::string_view bytes) {
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t{1};
  if (sample < 2) return std::nullopt;
  std::size_t evenZeros = 0;
  std::size_t oddZeros = 0;
  for (std::size_t index = 0; index < sample; ++index) {
    if (bytes[index] != '\0') continue;
    (index % 2 == 0 ? evenZeros : oddZeros) += 1;
  }
  const std::size_t pairs = sample / 2;
  if (oddZeros * 2 >= pairs && evenZeros == 0) return false;
  if (evenZeros * 2 >= pairs && oddZeros == 0) return true;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Utf16FileToUtf8(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LittleMark)) return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.starts_with(kUtf16BigMark)) return Utf16ToUtf8(bytes.substr(2), true);
  if (const auto bigEndian = UnmarkedUtf16BigEndian(bytes)) return Utf16ToUtf8(bytes, *bigEndian);
  return std::nullopt;
}

std::string TextFileToUtf8(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  if (auto text = Utf16FileToUtf8(bytes)) return std::move(*text);
  // Windows-1252 text with a byte above 0x7F is almost never well-formed UTF-8, so a text that
  // reads as UTF-8 is taken as UTF-8.
  if (IsUtf8(bytes)) return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

}  // namespace orvane
