#pragma once

#include <string>
#include <string_view>

#include "core/bankimport/BankContent.h"
#include "core/bankimport/PackageFiles.h"

namespace orvane {

/// Reads IMS QTI 2.1: a single assessmentItem, an assessmentTest with the item files it names,
/// or the manifest of a content package. An item with one choice, text-entry or extended-text
/// interaction becomes a single-choice, check-all, typed or essay question, scored as its
/// response processing's template says (match_correct, map_response; without one, by the
/// correct response). Items, pictures and tests are found through `files`, relative to `path`,
/// the file's own path among them; `files` may be null for a file read on its own.
class QtiReader {
 public:
  static BankContent ReadItem(std::string_view xml, PackageFiles* files, const std::string& path);
  static BankContent ReadTest(std::string_view xml, PackageFiles* files, const std::string& path);
  /// `manifest` is the text of the package's imsmanifest.xml.
  static BankContent ReadPackage(std::string_view manifest, PackageFiles& files);
};

}  // namespace orvane
