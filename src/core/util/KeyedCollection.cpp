#include "core/util/KeyedCollection.h"

namespace orvane {

std::string FoldKey(std::string_view key) {
  std::string folded(key);
  for (char& c : folded) {
    const auto byte = static_cast<unsigned char>(c);
    // ASCII and the Windows-1252 capitals: À..Þ (but ×), Š, Œ, Ž and Ÿ.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
      c = static_cast<char>(byte + 0x20);
    } else if (byte == 0x8A || byte == 0x8C || byte == 0x8E) {
      c = static_cast<char>(byte + 0x10);
    } else if (byte == 0x9F) {
      c = static_cast<char>(0xFF);
    }
  }
  return folded;
}

}  // namespace orvane
