#include "core/quiz/ReportPage.h"

#include <vector>

#include "core/quiz/ReportOutline.h"
#include "core/util/HtmlText.h"

namespace orvane {

namespace {

// Each paragraph keeps its runs of spaces and its trailing space, as the text report does.
constexpr std::string_view kParagraphStart = "<p style=\"white-space:pre-wrap\">";
constexpr std::string_view kLineBreak = "<br/>";

std::string Mark(ReportMark mark) {
  switch (mark) {
    case ReportMark::Correct:
      return "<span style=\"color:#1a7f37\">&#10003;</span> ";
    case ReportMark::PartlyCorrect:
      return "<span style=\"color:#b26a00\">&#9680;</span> ";
    case ReportMark::Wrong:
      return "<span style=\"color:#c62828\">&#10007;</span> ";
    case ReportMark::None:
      break;
  }
  return {};
}

/// The page's paragraphs, each the HTML inside one "p" element.
class Paragraphs {
 public:
  void Line(std::string html) { m_paragraphs.push_back(std::move(html)); }
  /// A blank line is a break at the end of the paragraph before it, since an empty paragraph
  /// would not be a line of its own.
  void BlankLine() { m_paragraphs.back() += kLineBreak; }

  std::string Page() const {
    std::string page = "<html><body>";
    for (const std::string& paragraph : m_paragraphs) {
      page += kParagraphStart;
      page += paragraph;
      page += "</p>";
    }
    page += "</body></html>";
    return page;
  }

 private:
  std::vector<std::string> m_paragraphs;
};

}  // namespace

std::string GenerateReportPage(std::string_view summary, const Questions& quizDat, bool rType) {
  const ReportOutline outline = OutlineReport(summary, quizDat, rType);
  Paragraphs page;
  page.Line("<b>" + PlainTextToHtml(outline.summary) + "</b>");
  page.BlankLine();
  for (const ReportEntry& entry : outline.entries) {
    page.Line(Mark(entry.mark) + "<b>" + PlainTextToHtml(entry.heading) + "</b>");
    for (const std::string& line : entry.lines) page.Line(PlainTextToHtml(line));
    page.BlankLine();
  }
  // The text report's last line end.
  page.BlankLine();
  return page.Page();
}

}  // namespace orvane
