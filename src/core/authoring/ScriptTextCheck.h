#pragma once

#include "core/authoring/DocumentProblem.h"

#include <set>
#include <string>
#include <string_view>

namespace orvane {

/// Checks one script text of a trigger (an evaluated event parameter, a condition or an action)
/// the way the evaluator will read it: unbalanced parentheses, calls of functions that do not
/// exist (a blank before a name makes one), variables no "{VARIABLES}" line defines, and text
/// whose ":" or parentheses the evaluator turns into something else. `where` names the script
/// in the messages, `variables` are the names the document defines.
void CheckScriptText(std::string_view script, const std::string& where, std::size_t line,
                     const std::set<std::string>& variables, ProblemList& problems);

}  // namespace orvane
