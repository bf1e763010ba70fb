#pragma once

#include "core/authoring/DocumentProblem.h"

#include <string_view>

namespace orvane {

/// Checks a "{HEADER}" line: its numbers and truth values, which the client otherwise silently
/// replaces by their defaults.
void CheckHeaderLine(std::string_view line, std::size_t lineNumber, ProblemList& problems);

}  // namespace orvane
