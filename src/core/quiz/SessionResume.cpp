#include "core/quiz/SessionResume.h"

#include <algorithm>

#include "core/quiz/Countdown.h"
#include "core/quiz/DecimalText.h"

namespace orvane {

std::optional<long long> ApplySession(Questions& questions, const SessionData& session) {
  if (session.curQuestion.empty()) return std::nullopt;

  // An empty order would leave no question at all; the loaded order is kept instead.
  if (session.order && !session.order->empty()) {
    questions.SetQuestionOrder(*session.order);
    questions.SetOrder(*session.order);
  }
  for (const SessionAnswer& answer : session.answers) {
    const Questions::QuestionPtr question = questions.Item(answer.question);
    if (!question) continue;
    question->SelectOption(answer.answer);
    question->SetSkipped(answer.skipped);
  }
  // SelectOption leaves the live score alone; scripts read it, so it must match the answers.
  questions.UpdateScore();

  const Questions::QuestionPtr current = questions.Item(session.curQuestion);
  const long long count = static_cast<long long>(questions.Count());
  if (!current || count == 0) return 1;
  return std::clamp<long long>(current->numb(), 1, count);
}

SavedClocks TakeSavedClocks(std::vector<SessionVariable>& variables) {
  SavedClocks clocks;
  std::erase_if(variables, [&clocks](const SessionVariable& variable) {
    if (variable.name == kTimeLeftVariable) {
      clocks.timeLeft = ReadDecimal(variable.value);
      return true;
    }
    if (variable.name == kElapsedVariable) {
      clocks.elapsed = ReadDecimal(variable.value);
      return true;
    }
    return false;
  });
  return clocks;
}

}  // namespace orvane
