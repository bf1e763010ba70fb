#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bankimport/BankDocumentWriter.h"
#include "core/bankimport/ItemReport.h"
#include "core/bankimport/PackageFiles.h"

namespace orvane {

/// The kinds of file `test import` and `test check` take, told apart by their content.
enum class BankFormat {
  TestDocument,  // Orvane's own
  Gift,
  MoodleXml,
  QtiItem,
  QtiTest,
  ContentPackage,  // a zip with imsmanifest.xml
  UnknownXml,      // XML of none of the above
};

/// What the content says the file is. Anything that is neither a zip, XML nor GIFT is taken for
/// a test document, which the document check then reads line by line.
BankFormat DetectBankFormat(std::string_view bytes);

/// "GIFT", "Moodle XML", "QTI 2.1 item", ...
std::string_view FormatName(BankFormat format);

/// Another system's question file made a test document.
struct BankImport {
  BankFormat format = BankFormat::TestDocument;
  /// Why the file could not be read at all; empty when it was.
  std::string error;
  WrittenBank written;
  std::vector<ItemReport> reports;
};

/// Converts a file of another format. `files` gives the files beside it (the item files of a
/// test, pictures), `path` its own path among them; for a content package both come from the
/// package itself, and `files` may be null. Pictures are named after `picturePrefix`.
BankImport ImportQuestionBank(std::string bytes, PackageFiles* files, const std::string& path,
                              const std::string& picturePrefix);

}  // namespace orvane
