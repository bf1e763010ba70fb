#pragma once

#include "core/authoring/DocumentProblem.h"

#include <set>
#include <string>
#include <string_view>

namespace orvane {

/// A question record has this many "|"-separated fields: identifier, statement, correct answer,
/// weight, difficulty, custom value, five options, type, survey mark, HTML mark and picture.
inline constexpr std::size_t kQuestionFieldCount = 15;

/// Checks one question record as the client loads it: the number of fields, numeric fields that
/// are not numbers, the type, the correct option of a single-choice question, the answer key of a
/// typed, check-all or essay question and, when `knownPictures` is given, its picture.
void CheckQuestionRecord(std::string_view line, std::size_t lineNumber,
                         const std::set<std::string>* knownPictures, ProblemList& problems);

}  // namespace orvane
