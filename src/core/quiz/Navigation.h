#pragma once

#include <string>
#include <vector>

#include "core/quiz/Questions.h"

namespace orvane {

/// Where a forward move (Next or Skip) from curQuestion lands: the next position, skipped or not,
/// so a skipped question can be answered on the way round. On or past the last position the move
/// stays where it is.
long long NextPosition(const Questions& questions, long long curQuestion);

/// Where Previous from curQuestion lands: the position before it. On position 1 or before it
/// there is no move: 1.
long long PreviousPosition(const Questions& questions, long long curQuestion);

/// How many questions have an answer box, and how many of those are answered.
struct AnswerTally {
  long long answered = 0;
  long long answerable = 0;
  bool operator==(const AnswerTally&) const = default;
};
AnswerTally CountAnswers(const Questions& questions);

/// How many answers Next waits for: mustAnswer, but never more than the questions that can be
/// answered (an HTML page without an answer box cannot be).
long long RequiredAnswers(const Questions& questions, long long mustAnswer);

/// Whether Next scores the test: enough questions are answered (RequiredAnswers), or curQuestion
/// lies beyond the last position (which only a script can cause).
bool MustScoreOnNext(const Questions& questions, long long mustAnswer, long long curQuestion);

/// Positions for a box: "3, 5, 9", the first twenty and then "and 12 more".
std::string PositionList(const std::vector<long long>& positions);

/// The positions of the questions that can be answered and are not yet, in order.
std::vector<long long> UnansweredPositions(const Questions& questions);

/// The box Next shows on the last position while too few questions are answered to score: how
/// many are answered, how many are needed, and which are still open.
std::string NotEnoughAnsweredMessage(const Questions& questions, long long mustAnswer);

/// Whether every question of the set is a survey question (and there is at least one).
bool OnlySurveyQuestions(const Questions& questions);

}  // namespace orvane
