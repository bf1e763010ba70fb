/*
 * Turns a relay notice into the text of one notification and back: a kind letter, the sender, the
 * sequence number and the body, each separated by a single space. A message's body travels in
 * base64, a stored one's as its row number, a gone one's as the process name. Read refuses any
 * text whose fields or body do not parse, so a notification no relay wrote is dropped.
 */
#include "server/relay/RelayNotice.h"

#include <sodium.h>

#include <charconv>
#include <vector>

namespace orvane::server {
namespace {

// Base64 keeps any bytes, NUL and invalid UTF-8 included, within the text a notification
// must be.
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

std::string Base64(std::string_view bytes) {
  // ENCODED_LEN counts the terminating NUL as well: 5 bytes give 8 characters plus 1.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), kBase64);
  text.pop_back();  // The terminating NUL.
  return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
  // Three bytes for every four characters, plus room for a short last group: 8 characters get 9
  // bytes.
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // An `end` short of the text's end means a character that is not base64 was found, so the whole
  // notice is refused.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, kBase64) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

template <typename Number>
std::optional<Number> NumberIn(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text left after the digits is refused: "12x" would otherwise read as 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The next field up to a space, taken off the front of `text`; none when there is no space.
std::optional<std::string_view> Field(std::string_view& text) {
  const std::size_t space = text.find(' ');
  if (space == 0 || space == std::string_view::npos) return std::nullopt;
  const std::string_view field = text.substr(0, space);
  text.remove_prefix(space + 1);
  return field;
}

}  // namespace

std::optional<std::string> RelayNotice::Text() const {
  std::string text{static_cast<char>(kind), ' '};
  text += sender + ' ' + std::to_string(sequence) + ' ';
  // A message's bytes become a third longer: one that cannot fit is not encoded at all.
  if (kind == Kind::Message && text.size() + body.size() / 3 * 4 > kLongestText)
    return std::nullopt;
  text += kind == Kind::Message ? Base64(body) : body;
  if (text.size() > kLongestText) return std::nullopt;
  return text;
}

std::optional<RelayNotice> RelayNotice::Read(std::string_view text) {
  RelayNotice notice;
  const std::optional<std::string_view> kind = Field(text);
  const std::optional<std::string_view> sender = Field(text);
  const std::optional<std::string_view> sequence = Field(text);
  if (!kind || kind->size() != 1 || !sender || !sequence) return std::nullopt;
  notice.kind = static_cast<Kind>((*kind)[0]);
  notice.sender = *sender;
  const std::optional<std::uint64_t> number = NumberIn<std::uint64_t>(*sequence);
  if (!number) return std::nullopt;
  notice.sequence = *number;
  switch (notice.kind) {
    case Kind::Message: {
      std::optional<std::string> bytes = FromBase64(text);
      if (!bytes) return std::nullopt;
      notice.body = std::move(*bytes);
      return notice;
    }
    case Kind::Stored:
      // This only checks that the row number parses; the text stays as the body, and Row parses it
      // again.
      if (!NumberIn<std::int64_t>(text)) return std::nullopt;
      break;
    case Kind::Gone:
      if (text.empty()) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  notice.body = text;
  return notice;
}

std::int64_t RelayNotice::Row() const {
  // 0 only for a body that is not a number, which Read has already refused for a stored notice.
  return NumberIn<std::int64_t>(body).value_or(0);
}

}  // namespace orvane::server
