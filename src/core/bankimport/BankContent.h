#pragma once

#include <string>
#include <vector>

#include "core/bankimport/DraftQuestion.h"
#include "core/bankimport/ItemReport.h"

namespace orvane {

/// What a reader of another system's file found: the test's title and time limit where the file
/// has them, the questions, their pictures and a report for every item. `error` says why the
/// file could not be read at all; items that cannot be converted are reported, not errors.
struct BankContent {
  std::string error;
  std::string title;
  int timeLimitSeconds = 0;
  /// The file asks for its questions to be shuffled.
  bool shuffle = false;
  std::vector<DraftQuestion> questions;
  std::vector<BankPicture> pictures;
  std::vector<ItemReport> reports;

  /// Starts the report of the next item and returns its index.
  std::size_t NewReport(std::string item) {
    reports.push_back({std::move(item), {}, {}});
    return reports.size() - 1;
  }
  ItemReport& Report(std::size_t index) { return reports[index]; }
  /// Adds a picture and returns its index.
  std::size_t AddPicture(std::string name, std::string bytes) {
    pictures.push_back({std::move(name), std::move(bytes)});
    return pictures.size() - 1;
  }
};

}  // namespace orvane
