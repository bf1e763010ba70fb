#pragma once

#include "core/transport/Commands.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The question-order text: the questions' UniqIDs in display order, joined by ",".
std::string JoinQuestionOrder(const std::vector<std::string>& uniqIds);

/// The UniqIDs of a question-order text; an empty text names no question at all.
std::vector<std::string> SplitQuestionOrder(std::string_view order);

}  // namespace orvane
