#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

/// One notification on the relay's channel, as every server process reads it. Each names its
/// sender and its number among the sender's, which also keeps two equal messages of one
/// transaction apart: PostgreSQL delivers equal notifications of a transaction only once.
struct RelayNotice {
  enum class Kind : char {
    /// A message, its bytes in the notification.
    Message = 'm',
    /// A message too long for a notification, kept in a row of the relay's table.
    Stored = 's',
    /// A process found stopped.
    Gone = 'g',
  };

  /// NOTIFY refuses a payload of 8,000 bytes or more.
  static constexpr std::size_t kLongestText = 7999;

  Kind kind = Kind::Message;
  std::string sender;
  std::uint64_t sequence = 0;
  /// A message's bytes, the number of a stored message's row, or the stopped process's name.
  std::string body;

  /// The notification's text, in ASCII only; none when it would be too long for one.
  std::optional<std::string> Text() const;
  /// Reads a notification's text; none when it is not one a relay wrote.
  static std::optional<RelayNotice> Read(std::string_view text);
  /// The row of a stored message.
  std::int64_t Row() const;

  bool operator==(const RelayNotice&) const = default;
};

}  // namespace orvane::server
