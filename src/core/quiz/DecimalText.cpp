/*
 * Accepts a text only when std::from_chars consumes all of it as one in-range base-10 integer.
 */
#include "core/quiz/DecimalText.h"

#include <charconv>

namespace orvane {

std::optional<long long> ReadDecimal(std::string_view text) {
  long long value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace orvane
