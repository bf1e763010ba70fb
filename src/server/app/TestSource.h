#pragma once

#include <string>
#include <vector>

#include "core/bankimport/DraftQuestion.h"

namespace orvane::server {

/// A file `test import` and `test check` are given, as a test document: the file itself when it
/// is one, or another system's question file (GIFT, Moodle XML, QTI 2.1 item, test or content
/// package, told apart by the content) converted, with the report of every item and the
/// pictures its questions name.
struct TestSource {
  /// The test document; empty when `error` says why there is none.
  std::string document;
  std::string error;
  /// The format's name when the file was converted ("GIFT"), empty for a test document.
  std::string convertedFrom;
  /// The report's lines, each starting with the file's path.
  std::vector<std::string> report;
  std::vector<BankPicture> pictures;
};

/// Reads the file at `path`. Files a QTI test or item names are read from its folder and below
/// only. Pictures are named after `pictureId`, the test's identifier.
TestSource ReadTestSource(const std::string& path, const std::string& pictureId);

}  // namespace orvane::server
