#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "server/service/cluster/RelayTopics.h"

namespace orvane::server {

/// Reads a relayed message's fields one after the other; each read is nothing once the fields
/// run out or one is not what was asked for, so a reader that checks every read never goes past
/// the end of a message it did not write.
class FieldCursor {
 public:
  FieldCursor(const RelayTopics::Fields& fields, std::size_t first)
      : m_fields(fields), m_next(first) {}

  std::optional<std::string> Text() {
    if (m_next >= m_fields.size()) return std::nullopt;
    return m_fields[m_next++];
  }
  /// A whole number in decimal and nothing else.
  template <typename Integer = std::uint64_t>
  std::optional<Integer> Number() {
    const std::optional<std::string> text = Text();
    if (!text) return std::nullopt;
    Integer number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return number;
  }
  /// A count of items of `width` fields each, which must all be there still.
  std::optional<std::uint64_t> Count(std::size_t width) {
    const std::optional<std::uint64_t> count = Number();
    if (!count || *count > (m_fields.size() - m_next) / width) return std::nullopt;
    return count;
  }
  bool AtEnd() const { return m_next == m_fields.size(); }

 private:
  const RelayTopics::Fields& m_fields;
  std::size_t m_next;
};

}  // namespace orvane::server
