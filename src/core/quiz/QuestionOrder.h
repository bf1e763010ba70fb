#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The command that reports the question order once a test is loaded or resumed; its data is the
/// order text.
inline constexpr const char* kQuestionOrderCommand = "QuestionOrder";

/// The question-order text: the questions' UniqIDs in display order, joined by ",".
std::string JoinQuestionOrder(const std::vector<std::string>& uniqIds);

/// The UniqIDs of a question-order text; an empty text names no question at all.
std::vector<std::string> SplitQuestionOrder(std::string_view order);

}  // namespace orvane
