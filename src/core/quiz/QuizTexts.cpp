#include "core/quiz/QuizTexts.h"

namespace orvane {

std::string AnswerFeedback(Question& question) {
  if (question.IsCorrect()) return "Correct!";
  return "Incorrect. The correct answer is: " + question.CorrectOption();
}

std::string QuestionTypeError(std::int32_t qtype) {
  return "Question Type Error: Question type " + std::to_string(qtype) + " isn't recognized";
}

std::string QuestionFrameCaption(long long qnumb, long long count) {
  return "Question: " + std::to_string(qnumb) + " of " + std::to_string(count);
}

std::string NextButtonCaption(long long qnumb, long long count, bool displayCorrectAnswer) {
  if (qnumb == count) return "S&core Test";
  return displayCorrectAnswer ? "S&core >>" : "&Next >>";
}

}  // namespace orvane
