#pragma once

#include <string>
#include <vector>

#include "core/gradebook/GradebookRows.h"

namespace orvane {

/// The export file's text: the header line "User", "Date", "Test", "Score", "Max Score",
/// "Grade", then one line per row in the order given; fields separated by a tab, every line
/// ended by CR LF. The score is split at "/": the part before the first, and the part between
/// the first and a second (empty when there is none).
std::string GradebookExportText(const std::vector<GradebookRow>& rows);

}  // namespace orvane
