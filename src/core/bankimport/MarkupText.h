#pragma once

#include <string>
#include <string_view>
#include <vector>

// PlainTextToHtml, which the readers use beside these.
#include "core/util/HtmlText.h"

namespace orvane {

// The texts of other systems' questions are HTML fragments in UTF-8. The client shows a
// statement either as plain text or as an HTML page, and options only as plain text, so each
// fragment is read here for what it holds.

/// The text a reader sees: tags left out (with the contents of "script" and "style"), character
/// references read, each run of white space made one space, or one line break where a paragraph
/// or line break was; trimmed.
std::string MarkupToPlainText(std::string_view html);

/// Whether the fragment holds markup that plain text loses: any tag but paragraphs, line
/// breaks and unstyled "div" and "span".
bool HasRichMarkup(std::string_view html);

/// A fragment with its pictures taken out, and their "src" values in order.
struct MarkupWithoutImages {
  std::string html;
  std::vector<std::string> sources;
};

/// Takes every "img" element out of the fragment; the client's HTML view loads no picture, the
/// question shows one beside it instead.
MarkupWithoutImages TakeImages(std::string_view html);

}  // namespace orvane
