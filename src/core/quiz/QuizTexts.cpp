/*
 * Builds the quiz window's user-facing strings from their arguments alone, with no state kept
 * between calls.
 */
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
  // The last question (qnumb equal to count) always scores the test, whatever displayCorrectAnswer
  // says.
  if (qnumb == count) return "S&core Test";
  return displayCorrectAnswer ? "S&core >>" : "&Next >>";
}

std::string CloseTestQuestion(long long answered, long long answerable) {
  if (answered <= 0) return "Close the test? Nothing is scored.";
  // Number agrees with answered: 1 of 10 gives "Your answer to 1 of 10 questions is discarded".
  return "Close the test? Your answer" + std::string(answered == 1 ? "" : "s") + " to " +
         std::to_string(answered) + " of " + std::to_string(answerable) + " questions " +
         (answered == 1 ? "is" : "are") + " discarded and nothing is scored.";
}

}  // namespace orvane
