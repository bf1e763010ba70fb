/*
 * Checks single characters and whole names against the shared rules; the name check applies the
 * character check to each character of the name.
 */
#include "core/util/TextChecks.h"

#include <algorithm>

namespace orvane {

bool IsControlCharacter(char character) {
  const auto code = static_cast<unsigned char>(character);
  return code < 0x20 || code == 0x7F;
}

bool IsPlainFileName(std::string_view name) {
  // The two dot names stand for a folder and its parent, so they are refused even though they
  // contain no forbidden character.
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char character) {
    return character == '/' || character == '\\' || character == ':' ||
           IsControlCharacter(character);
  });
}

}  // namespace orvane
