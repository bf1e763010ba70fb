#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// The text a reader sees in an HTML page, on one line: tags left out (with the contents of
/// "script" and "style" elements), the common character references read ("&amp;", "&lt;",
/// "&gt;", "&quot;", "&apos;", "&#39;", "&nbsp;" and numeric ones up to 255, the 8-bit character
/// set of the wire), and every run of white space made one space. Anything it cannot read stays
/// as it is written.
std::string HtmlToPlainText(std::string_view html);

/// Plain text written as HTML: the markup characters and quotes as references, every line end
/// (CR LF, LF or CR) a line break.
std::string PlainTextToHtml(std::string_view text);

}  // namespace orvane
