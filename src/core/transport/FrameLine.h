#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

/// The text that makes a line the opening line of a headers frame.
inline constexpr std::string_view kHeadersMarker = "BEGIN HEADERS";
/// The text that makes a line the opening line of a data frame.
inline constexpr std::string_view kPacketMarker = "BEGIN PACKET";

/// The line that closes every frame.
inline constexpr std::string_view kClosingLine = "<END PACKET>";

/// Whether the text holds either opening marker anywhere. Neither marker holds a line break,
/// so a run of lines holds one exactly when one of its lines does.
bool IsOpeningLine(std::string_view text);

/// The position of the first opening marker in the text (either kind), or npos when it holds
/// none.
std::size_t FindMarker(std::string_view text);

/// Where a marker may be cut so that neither side holds it whole: after its "BEGIN ".
inline constexpr std::size_t kMarkerCut = 6;

/// The position of the first CR LF at or after the given one, or npos when there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from);

/// Whether the text starts with the closing line and its CR LF.
bool StartsWithClosingLine(std::string_view text);

/// A length or size on the wire: decimal digits only, within 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

/// An opening line in the form the peers write.
struct PlainOpeningLine {
  std::string_view id;
  std::int32_t length = 0;   ///< the number after "->" in PART
  bool headers = false;      ///< the line opens a headers frame, not a data frame
  std::size_t consumed = 0;  ///< characters of the line and its CR LF
};

/// Reads the line at the start of the text when it has the form the peers write,
/// "<BEGIN PACKET ID='s1' PART='0->1024'>" or the same with HEADERS, followed by CR LF, and
/// an identifier of letters and digits. Any other text gives nothing and is left to the
/// general rules of the scanner; a line this reads, those rules read the same.
std::optional<PlainOpeningLine> ReadPlainOpeningLine(std::string_view text);

}  // namespace orvane
