#pragma once

#include "core/authoring/DocumentProblem.h"

#include <set>
#include <string>
#include <string_view>

namespace orvane {

/// Checks one "{TRIGGER}" line: its seven fields, its flags, its event entries (kind, and the
/// "(...)" part without which a button, message, question or link check lets everything through)
/// and the scripts of its events, conditions and actions. `variables` are the names the
/// document's "{VARIABLES}" lines define.
void CheckTriggerLine(std::string_view line, std::size_t lineNumber,
                      const std::set<std::string>& variables, ProblemList& problems);

}  // namespace orvane
