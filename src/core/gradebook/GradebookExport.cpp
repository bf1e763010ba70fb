#include "core/gradebook/GradebookExport.h"

#include <algorithm>
#include <string_view>

namespace orvane {
namespace {

// The file has no quoting, so a tab or a line break inside a field would shift the columns or
// start a new row; it is written as a space instead.
std::string FieldText(std::string_view text) {
  std::string field(text);
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return field;
}

void AppendLine(std::string& text, const std::vector<std::string_view>& fields) {
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (index > 0) text += '\t';
    text += FieldText(fields[index]);
  }
  text += "\r\n";
}

}  // namespace

std::string GradebookExportText(const std::vector<GradebookRow>& rows) {
  std::string text;
  AppendLine(text, {"User", "Date", "Test", "Score", "Max Score", "Grade"});
  for (const GradebookRow& row : rows) {
    const std::string_view score = row.score;
    const std::size_t first = score.find('/');
    const std::string_view earned = score.substr(0, first);
    std::string_view possible;
    if (first != std::string_view::npos) {
      possible = score.substr(first + 1);
      possible = possible.substr(0, possible.find('/'));
    }
    AppendLine(text, {row.userName, row.timestamp, row.test, earned, possible, row.grade});
  }
  return text;
}

}  // namespace orvane
