#pragma once

#include "core/authoring/DocumentProblem.h"
#include "core/util/TextFileEncoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Test documents are Windows-1252 text, which is what the client reads; editors today often save
// UTF-8 instead, with or without a byte-order mark.

/// Adds the problems of the document's bytes: a byte-order mark (error), UTF-8 text (a warning,
/// since import converts it) and UTF-8 characters that have no Windows-1252 form (errors). Bytes
/// that form no UTF-8 sequence are taken as Windows-1252 and are fine.
void CheckEncoding(std::string_view text, ProblemList& problems);

/// A document made Windows-1252 for storing, or the first character that cannot be.
struct ConvertedDocument {
  std::string text;
  std::optional<DocumentProblem> refusal;
};

/// Drops a byte-order mark and, when the rest reads as UTF-8, converts it to Windows-1252; any
/// other text is kept byte for byte.
ConvertedDocument ConvertToWindows1252(std::string_view text);

}  // namespace orvane
