#pragma once

#include <string>
#include <string_view>

#include "server/store/Store.h"

namespace orvane::server {

/// A test document made ready for storage, or the reason it cannot be stored.
struct PreparedTest {
  std::string error;
  TestRecord test;
};

/// Turns the text of a test document file into the record the server stores and sends:
/// lines end in CR LF, the name is the header's caption (the identifier when there is none),
/// and the document names its own identifier in a "{TESTID}" line, added when missing, so a
/// score sent back always says which test it belongs to.
class TestImporter {
 public:
  /// The largest document accepted.
  static constexpr std::size_t kMaxDocumentSize = 32 * 1024 * 1024;

  /// `requestedId` (may be empty) wins over the document's own identifier, which wins over
  /// `fallbackId` (the file's name); a document naming another identifier than the requested
  /// one is refused rather than silently changed.
  static PreparedTest Prepare(std::string_view text, std::string_view requestedId,
                              std::string_view fallbackId);
};

}  // namespace orvane::server
