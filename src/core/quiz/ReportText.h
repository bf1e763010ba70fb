#pragma once

#include "core/quiz/Questions.h"

#include <string>
#include <string_view>

namespace orvane {

/// The text of the result report: the summary and two line ends, then, when rType is set, an
/// account of every question in list order (its statement, the response, whether it was right and
/// what it earned), each followed by a blank line. Lines end with CR LF.
std::string GenerateReportText(std::string_view summary, const Questions& quizDat, bool rType);

}  // namespace orvane
