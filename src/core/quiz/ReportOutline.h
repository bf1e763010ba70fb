#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/quiz/Questions.h"

namespace orvane {

/// How a question of the report went, for the mark shown beside it.
enum class ReportMark {
  /// Not scored, or a kind of question without a verdict.
  None,
  Correct,
  PartlyCorrect,
  /// Answered wrongly or skipped.
  Wrong,
};

/// One question's account in the result report.
struct ReportEntry {
  /// "Question " + number + ": " + the statement (an HTML page as its text).
  std::string heading;
  /// The lines below the heading: the response, the verdict, the weighing, or why there are none.
  std::vector<std::string> lines;
  ReportMark mark = ReportMark::None;
};

/// What the result report says, before it is written out as text or as a page.
struct ReportOutline {
  std::string summary;
  /// Empty unless the questions are listed.
  std::vector<ReportEntry> entries;
};

/// The report of a scored test: the summary and, when rType is set, an entry for every question
/// in list order.
ReportOutline OutlineReport(std::string_view summary, const Questions& quizDat, bool rType);

}  // namespace orvane
