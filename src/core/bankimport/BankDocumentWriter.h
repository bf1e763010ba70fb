#pragma once

#include <string>
#include <vector>

#include "core/bankimport/BankContent.h"

namespace orvane {

/// A question bank written as a test document, with the pictures its questions name.
struct WrittenBank {
  /// The document in UTF-8, every character of it one that Windows-1252 has, so import converts
  /// it as it converts a teacher's own UTF-8 file.
  std::string document;
  /// The pictures under the names the questions give them.
  std::vector<BankPicture> pictures;
};

/// Writes what a reader found as a test document: a header with the bank's title, one record per
/// question, the points made whole numbers for the whole test at once (so every question keeps
/// its share of the score), and texts the client can show. What writing changes is added to the
/// items' reports: formatting that plain text loses, characters Windows-1252 lacks, rounding.
class BankDocumentWriter {
 public:
  /// Pictures are named `picturePrefix` + "-" + their own name, so two tests' "image1.png" do
  /// not take each other's place on the server.
  static WrittenBank Write(BankContent& bank, const std::string& picturePrefix);
};

}  // namespace orvane
