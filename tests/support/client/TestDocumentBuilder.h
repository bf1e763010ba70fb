#pragma once

#include <string>
#include <vector>

namespace orvane::support {

/// One question record of a test document, by field name.
struct QuestionRecord {
  std::string id{};
  std::string statement{};
  std::string correctAnswer{};
  std::string weight{};
  /// Option1 to Option5; for typed, check-all and essay questions Option1 is the answer key.
  std::vector<std::string> options{};
  std::string type = "0";
  std::string survey{};
  std::string html{};
  std::string image{};
};

/// The record's line: fields at their positions, joined by "|".
std::string RecordLine(const QuestionRecord& record);

/// A test document: a header line (fields after the marker, joined by "|"), a "{TESTID}" line and
/// the records, then any further lines, each ended by CR LF.
std::string TestDocument(const std::string& header, const std::string& testId,
                         const std::vector<QuestionRecord>& records,
                         const std::vector<std::string>& moreLines = {});

}  // namespace orvane::support
