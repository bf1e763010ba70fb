#pragma once

#include <string>
#include <vector>

#include "core/bankimport/BankContent.h"

namespace orvane {

/// One pair of a matching question: the text to match and its answer.
struct MatchingPair {
  std::string text;
  std::string answer;
};

/// Adds a matching question as one single-choice question per pair, each offering every answer
/// (the distractors too) and worth its share of the question: other systems score a matching
/// question per pair, and Orvane has no matching question. A question with more than five
/// different answers cannot be offered so and is reported as not converted. `question` gives the
/// statement, title, weight, picture and report of them all.
void AddMatchingQuestions(BankContent& bank, const DraftQuestion& question,
                          const std::vector<MatchingPair>& pairs,
                          const std::vector<std::string>& distractors);

}  // namespace orvane
