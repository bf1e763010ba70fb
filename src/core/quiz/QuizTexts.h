#pragma once

#include "core/quiz/Question.h"

#include <cstdint>
#include <string>

namespace orvane {

/// The feedback box after a checked answer when the header asks for it: "Correct!", or
/// "Incorrect. The correct answer is: " and the correct option (empty for all but single choice).
std::string AnswerFeedback(Question& question);

/// The box for a question type the window does not know.
std::string QuestionTypeError(std::int32_t qtype);

/// The caption of the question frame: "Question: 2 of 5".
std::string QuestionFrameCaption(long long qnumb, long long count);

/// The caption of the Next button at a position: "S&core Test" on the last question, otherwise
/// "S&core >>" when answers get feedback, otherwise "&Next >>". Scoring takes Alt+C, since
/// Alt+S belongs to "&Skip" beside it.
std::string NextButtonCaption(long long qnumb, long long count, bool displayCorrectAnswer);

/// The box before the student closes a test unscored: what closing throws away ("Close the test?
/// Your answers to 3 of 10 questions are discarded and nothing is scored.").
std::string CloseTestQuestion(long long answered, long long answerable);

}  // namespace orvane
