#include "core/transport/FrameLine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace orvane {

namespace {

constexpr std::string_view kBegin = "BEGIN ";
// The sift below looks for the first character of "BEGIN " with its last one this far on.
constexpr std::size_t kBeginLast = kBegin.size() - 1;
static_assert(kMarkerCut == kBegin.size());
constexpr std::size_t kSiftBlock = 256;
// A plain opening line is far shorter; the limit keeps every line it reads a short one.
constexpr std::size_t kLongestPlainLine = 256;

/// The search the sift stands in front of: it starts again at every "BEGIN ".
std::size_t MarkerAfterBegin(std::string_view text) {
  for (std::size_t at = text.find(kBegin); at != std::string_view::npos;
       at = text.find(kBegin, at + 1)) {
    const std::string_view rest = text.substr(at + kBegin.size());
    if (rest.starts_with(kHeadersMarker.substr(kBegin.size())) ||
        rest.starts_with(kPacketMarker.substr(kBegin.size()))) {
      return at;
    }
  }
  return std::string_view::npos;
}

bool HasMarkerAfterBegin(std::string_view text) {
  return MarkerAfterBegin(text) != std::string_view::npos;
}

bool IsLetterOrDigit(char character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z');
}

/// Whether a block of the sift's size, and the characters of "BEGIN " after it, hold a
/// possible start of "BEGIN ".
bool SiftBlock(const char* block) {
  // A plain loop over a block of fixed size, which the compiler turns into vector operations:
  // a character that is not "B", or one five places on that is not a space, leaves a bit set.
  unsigned char lowest = 0xFF;
  for (std::size_t i = 0; i < kSiftBlock; ++i) {
    const auto mismatch = static_cast<unsigned char>((block[i] ^ kBegin.front()) |
                                                     (block[i + kBeginLast] ^ kBegin.back()));
    lowest = std::min(lowest, mismatch);
  }
  return lowest == 0;
}

std::uint64_t Word(const char* characters) {
  std::uint64_t word;
  std::memcpy(&word, characters, sizeof word);
  return word;
}

/// A cursor over a short line, for reading it in one pass.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {}

  std::size_t Position() const { return m_at; }

  /// Moves past the expected text; false, staying put, when it is not there.
  bool Skip(std::string_view expected) {
    if (m_text.size() - m_at < expected.size()) return false;
    // Eight characters at a time, since the library's comparison is a call for anything this
    // long; with the expected text fixed, its words are constants.
    const char* at = m_text.data() + m_at;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= expected.size(); i += sizeof(std::uint64_t)) {
      if (Word(at + i) != Word(expected.data() + i)) return false;
    }
    for (; i < expected.size(); ++i) {
      if (at[i] != expected[i]) return false;
    }
    m_at += expected.size();
    return true;
  }

  /// Moves past a run of letters and digits and returns it.
  std::string_view LettersAndDigits() {
    const std::size_t start = m_at;
    while (m_at < m_text.size() && IsLetterOrDigit(m_text[m_at])) ++m_at;
    return m_text.substr(start, m_at - start);
  }

  /// Moves past a run of one to ten digits and returns its value; nothing when there are no
  /// digits or the value does not fit in 32 bits. A longer run is not moved past to its end,
  /// so what is expected after it is not found.
  std::optional<std::int32_t> Number() {
    constexpr std::size_t kMostDigits = 10;
    const std::size_t start = m_at;
    std::int64_t value = 0;
    while (m_at < m_text.size() && m_at - start < kMostDigits && m_text[m_at] >= '0' &&
           m_text[m_at] <= '9') {
      value = value * 10 + (m_text[m_at] - '0');
      ++m_at;
    }
    if (m_at == start || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }

 private:
  std::string_view m_text;
  std::size_t m_at = 0;
};

}  // namespace

bool IsOpeningLine(std::string_view text) {
  // Picture bytes hold a "B" every few hundred characters, and a search that starts again at
  // each one spends its time starting over. Whole blocks are sifted instead for a "B" with the
  // space of "BEGIN " right after it, which such bytes almost never have, and only a block
  // that passes is searched. A marker cannot start in the last characters the sift leaves out.
  if (text.size() < kSiftBlock + kBeginLast) return HasMarkerAfterBegin(text);
  const std::size_t lastBlock = text.size() - kSiftBlock - kBeginLast;
  for (std::size_t at = 0;; at += kSiftBlock) {
    // The last block ends where the text does, overlapping the one before it.
    at = std::min(at, lastBlock);
    // A marker that starts in the block ends within the length of the longer marker after it.
    if (SiftBlock(text.data() + at) &&
        HasMarkerAfterBegin(text.substr(at, kSiftBlock + kHeadersMarker.size() - 1))) {
      return true;
    }
    if (at == lastBlock) return false;
  }
}

std::size_t FindMarker(std::string_view text) {
  return IsOpeningLine(text) ? MarkerAfterBegin(text) : std::string_view::npos;
}

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  // The line end after a frame body is nearly always within a few characters of where the
  // search starts, so those are looked at before the library's search is called.
  constexpr std::size_t kNear = 4;
  const std::size_t nearEnd = std::min(text.size(), from + kNear);
  for (std::size_t at = from; at < nearEnd; ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at;
  }
  return nearEnd < text.size() ? text.find("\r\n", nearEnd) : std::string_view::npos;
}

bool StartsWithClosingLine(std::string_view text) {
  LineReader reader(text);
  return reader.Skip(kClosingLine) && reader.Skip("\r\n");
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<PlainOpeningLine> ReadPlainOpeningLine(std::string_view text) {
  // Each condition keeps the general rules to the same reading: the identifier is the text
  // between the first two apostrophes and also the value after the first "ID"; the first
  // "PART" is the attribute's, as neither the fixed text nor such an identifier holds another;
  // the only marker is the one at the start; and the first CR LF ends the line.
  LineReader reader(text.substr(0, kLongestPlainLine));
  PlainOpeningLine line;
  line.headers = reader.Skip("<BEGIN HEADERS ID='");
  if (!line.headers && !reader.Skip("<BEGIN PACKET ID='")) return std::nullopt;
  line.id = reader.LettersAndDigits();
  if (line.id.empty() || line.id.find("PART") != std::string_view::npos) return std::nullopt;
  if (!reader.Skip("' PART='") || !reader.Number() || !reader.Skip("->")) return std::nullopt;
  const auto length = reader.Number();
  if (!length || !reader.Skip("'>\r\n")) return std::nullopt;
  line.length = *length;
  line.consumed = reader.Position();
  return line;
}

}  // namespace orvane
