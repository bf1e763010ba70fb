#include "core/quiz/Navigation.h"

namespace orvane {

namespace {

bool IsSkipped(const Questions& questions, long long position) {
  const Questions::QuestionPtr question = questions.Item(position);
  return question && question->Skipped();
}

}  // namespace

long long NextPosition(const Questions& questions, long long curQuestion) {
  const long long last = static_cast<long long>(questions.Count());
  if (curQuestion >= last) return curQuestion;
  long long position = curQuestion + 1;
  while (position < last && IsSkipped(questions, position)) ++position;
  return position;
}

long long PreviousPosition(const Questions& questions, long long curQuestion) {
  if (curQuestion <= 1) return 1;
  long long position = curQuestion - 1;
  while (position > 1 && IsSkipped(questions, position)) --position;
  return position;
}

bool MustScoreOnNext(const Questions& questions, long long mustAnswer, long long curQuestion) {
  if (questions.NumberAnswered() >= mustAnswer) return true;
  return curQuestion > static_cast<long long>(questions.Count());
}

}  // namespace orvane
