#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/authoring/DocumentProblem.h"
#include "server/store/Store.h"

namespace orvane::server {

/// A test document made ready for storage, or the reason it cannot be stored.
struct PreparedTest {
  std::string error;
  /// What the document check found; whether its errors stop the import is the caller's choice.
  std::vector<DocumentProblem> problems;
  TestRecord test;
};

/// Turns the text of a test document file into the record the server stores and sends:
/// UTF-8 text is converted to Windows-1252 (a character without a Windows-1252 form is refused
/// with its line), lines end in CR LF, the name is the header's caption (the identifier when there
/// is none), and the document names its own identifier in a "{TESTID}" line, added when missing, so
/// a score sent back always says which test it belongs to.
class TestImporter {
 public:
  /// The largest document accepted.
  static constexpr std::size_t kMaxDocumentSize = 32 * 1024 * 1024;

  /// `requestedId` (may be empty) wins over the document's own identifier, which wins over
  /// `fallbackId` (the file's name); a document naming another identifier than the requested
  /// one is refused rather than silently changed. The converted document is checked, all but
  /// its pictures.
  static PreparedTest Prepare(std::string_view text, std::string_view requestedId,
                              std::string_view fallbackId);
};

}  // namespace orvane::server
