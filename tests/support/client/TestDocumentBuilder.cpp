/*
 * Builds test documents as CR LF-separated text: a header line, a "{TESTID}" line, one "|"-joined
 * line per question record, then any extra lines.
 */
#include "support/client/TestDocumentBuilder.h"

namespace orvane::support {

std::string RecordLine(const QuestionRecord& record) {
  std::vector<std::string> fields{
      record.id, record.statement, record.correctAnswer, record.weight, "", ""};
  // Exactly five option fields: missing options are left empty, and any beyond the fifth are
  // dropped.
  for (std::size_t index = 0; index < 5; ++index) {
    fields.push_back(index < record.options.size() ? record.options[index] : "");
  }
  // With two options there are 15 fields, joined by 14 "|".
  fields.insert(fields.end(), {record.type, record.survey, record.html, record.image});
  std::string line;
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (index > 0) line += "|";
    line += fields[index];
  }
  return line;
}

std::string TestDocument(const std::string& header, const std::string& testId,
                         const std::vector<QuestionRecord>& records,
                         const std::vector<std::string>& moreLines) {
  std::string document = "{HEADER}|" + header + "\r\n{TESTID}|" + testId + "\r\n";
  for (const QuestionRecord& record : records) document += RecordLine(record) + "\r\n";
  for (const std::string& line : moreLines) document += line + "\r\n";
  return document;
}

}  // namespace orvane::support
