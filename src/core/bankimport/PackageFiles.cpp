/*
 * Decodes percent escapes and turns a reference written inside one package file into a normalized
 * "/"-joined package path. Any reference that would not stay inside the package is refused.
 */
#include "core/bankimport/PackageFiles.h"

#include <vector>

#include "core/util/TextUtil.h"

namespace orvane {
namespace {

// Returns -1 for a non-hex character, so both digits can be checked before decoding.
int HexValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it, such as "%zz" or a "%2" at the end, is copied
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> ResolvePackagePath(std::string_view base, std::string_view reference) {
  if (reference.empty() || reference.find(':') != std::string_view::npos) return std::nullopt;
  // The query and fragment are cut off before decoding, so an encoded "%3F" stays part of the
  // name.
  const std::string decoded = PercentDecoded(reference.substr(0, reference.find_first_of("?#")));
  // These checks run after decoding, so an encoded backslash or NUL is refused too. An encoded
  // ".." becomes a plain segment and is handled by the walk below.
  if (decoded.empty() || decoded.front() == '/' || decoded.find('\\') != std::string::npos ||
      decoded.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  std::vector<std::string> parts;
  // The base's folder is everything before its last "/"; a base without one starts at the root.
  const std::size_t folderEnd = base.rfind('/');
  if (folderEnd != std::string_view::npos) {
    for (std::string& part : Split(base.substr(0, folderEnd), "/")) {
      if (!part.empty() && part != ".") parts.push_back(std::move(part));
    }
  }
  for (std::string& part : Split(decoded, "/")) {
    if (part.empty() || part == ".") continue;
    // "items/q1.xml" with "../images/a.png": parts [items], then pop, then push images and a.png.
    // A ".." at the root leaves the package and gives none.
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else {
      parts.push_back(std::move(part));
    }
  }
  // A reference that resolves to the root itself, such as "x/..", names no file.
  if (parts.empty()) return std::nullopt;
  return Join(parts, "/");
}

}  // namespace orvane
