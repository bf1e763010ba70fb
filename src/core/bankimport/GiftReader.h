#pragma once

#include <string_view>

#include "core/bankimport/BankContent.h"

namespace orvane {

/// Reads a GIFT file: questions separated by blank lines, "//" comment lines, "::title::",
/// "[html]" and the other text formats, and the answer block in braces: "=" right and "~" wrong
/// answers with "%50%" credit and "#" feedback, "T"/"F", "#" numbers with a tolerance or a
/// range, "->" pairs of a matching question, "{}" for an essay, and text after the braces for a
/// missing word. A text without braces is a description. The file is UTF-8, or Windows-1252 when
/// it does not read as UTF-8.
class GiftReader {
 public:
  static BankContent Read(std::string_view text);
  /// Whether a text looks like GIFT rather than a test document: it has a question with an
  /// answer block and no line of a test document.
  static bool LooksLikeGift(std::string_view text);
};

}  // namespace orvane
