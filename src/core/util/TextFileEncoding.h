#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

/// The text of a file a person saved, as UTF-8 whatever it was saved in: UTF-16 (little or big
/// endian, with a byte-order mark or without one, as Notepad's "Unicode" writes it), UTF-8 with
/// or without a byte-order mark, or else Windows-1252 (what a spreadsheet's plain "CSV" is on a
/// Windows workstation). A byte-order mark is dropped.
std::string TextFileToUtf8(std::string_view bytes);

/// The text of a UTF-16 file (with a byte-order mark or without one) as UTF-8; nothing when
/// the file is not UTF-16.
std::optional<std::string> Utf16FileToUtf8(std::string_view bytes);

}  // namespace orvane
