/*
 * Writes the result report as plain text with CR LF line ends, following the outline that
 * OutlineReport builds.
 */
#include "core/quiz/ReportText.h"

#include "core/quiz/ReportOutline.h"

namespace orvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string GenerateReportText(std::string_view summary, const Questions& quizDat, bool rType) {
  const ReportOutline outline = OutlineReport(summary, quizDat, rType);
  std::string report = outline.summary;
  report += kLineEnd;
  // The second line end leaves a blank line between the summary and the first question.
  report += kLineEnd;
  for (const ReportEntry& entry : outline.entries) {
    report += entry.heading;
    report += kLineEnd;
    for (const std::string& line : entry.lines) {
      report += line;
      report += kLineEnd;
    }
    // A blank line between questions.
    report += kLineEnd;
  }
  return report;
}

}  // namespace orvane
