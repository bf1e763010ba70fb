#include "core/quiz/JournalRestore.h"

#include "core/quiz/DecimalText.h"
#include "core/quiz/QuestionOrder.h"
#include "core/quiz/SessionResume.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace orvane {

namespace {

Questions::QuestionPtr LastWithUniqID(const Questions& questions, std::string_view uniqID) {
  Questions::QuestionPtr found;
  for (const Questions::QuestionPtr& question : questions) {
    if (question->UniqID() == uniqID) found = question;
  }
  return found;
}

// The question a journal names (an answer line's question or its CurQuestion) among the questions
// as they are now. SessionData names a question by its position when its UniqID is empty or a
// number; such a position is only the same question under the journal's own order.
Questions::QuestionPtr Resolve(const Questions& questions, const SessionData& journal,
                               std::string_view name) {
  if (name.empty()) return nullptr;
  const bool sameOrder =
      !journal.order || journal.order->empty() || *journal.order == questions.QuestionOrder();
  const std::optional<long long> position = ReadDecimal(name);
  if (sameOrder || !position) return questions.Item(name);
  const std::vector<std::string> ids = SplitQuestionOrder(*journal.order);
  if (*position < 1 || *position > static_cast<long long>(ids.size())) return nullptr;
  const std::string& uniqID = ids[static_cast<std::size_t>(*position - 1)];
  return uniqID.empty() ? nullptr : LastWithUniqID(questions, uniqID);
}

// The position key that finds the question again with Questions::Item, as ApplySession looks it
// up; none for a question no position key reaches.
std::optional<std::string> PositionKey(const Questions& questions,
                                       const Questions::QuestionPtr& question) {
  std::string key = std::to_string(question->numb());
  if (questions.Item(key) != question) return std::nullopt;
  return key;
}

// Whether the answer text would answer the question, tried on a copy with the question's own rule.
bool WouldAnswer(const Question& question, std::string_view answer) {
  Question probe = question;
  probe.SetParent(nullptr);
  probe.SelectOption(answer);
  return probe.IsAnswered();
}

}  // namespace

JournalRestore PlanJournalRestore(const Questions& questions, const SessionData& journal) {
  JournalRestore plan;
  for (const SessionAnswer& line : journal.answers) {
    const Questions::QuestionPtr question = Resolve(questions, journal, line.question);
    if (!question || question->IsAnswered() || !WouldAnswer(*question, line.answer)) continue;
    std::optional<std::string> key = PositionKey(questions, question);
    if (!key) continue;
    SessionAnswer restored = line;
    restored.question = std::move(*key);
    // A question named twice (by its UniqID and its position) keeps the later line.
    const auto same = std::find_if(
        plan.answers.begin(), plan.answers.end(),
        [&restored](const SessionAnswer& answer) { return answer.question == restored.question; });
    if (same != plan.answers.end()) {
      *same = std::move(restored);
    } else {
      plan.answers.push_back(std::move(restored));
    }
  }
  if (const Questions::QuestionPtr current = Resolve(questions, journal, journal.curQuestion)) {
    const long long count = static_cast<long long>(questions.Count());
    if (current->numb() >= 1 && current->numb() <= count) plan.position = current->numb();
  }
  return plan;
}

bool HasAnswersToRestore(const Questions& questions, const SessionData& journal) {
  return PlanJournalRestore(questions, journal).HasAnswers();
}

long long ApplyJournalRestore(Questions& questions, const JournalRestore& plan,
                              long long shownPosition) {
  SessionData session;
  session.curQuestion = std::to_string(plan.position.value_or(shownPosition));
  session.answers = plan.answers;
  return ApplySession(questions, session).value_or(shownPosition);
}

}  // namespace orvane
