#pragma once

#include <string>
#include <string_view>

#include "core/quiz/Questions.h"

namespace orvane {

/// The result report as a formatted HTML page: the same texts as GenerateReportText, the summary
/// in bold and every question's heading in bold behind a mark (a green tick for a right answer,
/// a red cross for a wrong or skipped one, an amber half circle for partial credit, none for a
/// survey question). Every text is HTML-escaped; every line of the text report is a paragraph
/// and every blank line a line break, so the page read as plain text is the text report with LF
/// line ends and the marks in front of the headings. The page is in the wire's 8-bit character
/// set; the marks are written as character references.
std::string GenerateReportPage(std::string_view summary, const Questions& quizDat, bool rType);

}  // namespace orvane
