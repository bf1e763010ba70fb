#pragma once

#include "core/authoring/DocumentProblem.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// Checks a test document before it is imported and taken: what the client's loader would make
/// of each line (lines may end in LF or CR LF, as import accepts both), its encoding, its header,
/// questions and scripts. Pictures are checked against `knownPictures` when it is given. The
/// problems come in line order, whole-document ones first.
std::vector<DocumentProblem> CheckTestDocument(
    std::string_view text, const std::set<std::string>* knownPictures = nullptr);

}  // namespace orvane
