#include "core/quiz/SessionRecording.h"

#include "core/quiz/DecimalText.h"
#include "core/util/KeyedCollection.h"

namespace orvane {
namespace {

// The question an answer line names: its UniqID, or its position when the UniqID is empty or
// spells a number, since a digit text is looked up as a position key first.
std::string QuestionName(const QuestionProgress& progress) {
  if (progress.uniqID.empty() || ReadDecimal(progress.uniqID)) {
    return std::to_string(progress.position);
  }
  return progress.uniqID;
}

bool Fits(std::string_view text) {
  return text.size() <= SessionRecording::kMaxTextLength;
}

}  // namespace

SessionRecording::SessionRecording(const SessionData& saved) {
  m_data.curQuestion = saved.curQuestion;
  m_data.order = saved.order;
  for (const SessionVariable& variable : saved.variables)
    SetVariable(variable.name, variable.value);
  for (const SessionAnswer& answer : saved.answers) {
    if (m_answerAt.size() >= kMaxAnswers || m_answerAt.contains(answer.question)) continue;
    m_answerAt.emplace(answer.question, m_data.answers.size());
    m_data.answers.push_back(answer);
  }
}

bool SessionRecording::SetOrder(std::string_view order) {
  if (!Fits(order)) return false;
  m_data.order = std::string(order);
  return true;
}

bool SessionRecording::RecordProgress(const QuestionProgress& progress) {
  std::string name = QuestionName(progress);
  if (!Fits(name) || !Fits(progress.answer) || !Fits(progress.uniqID)) return false;
  SessionAnswer line{progress.uniqID, progress.answer, name, progress.skipped};
  if (auto found = m_answerAt.find(name); found != m_answerAt.end()) {
    m_data.answers[found->second] = std::move(line);
  } else {
    if (m_answerAt.size() >= kMaxAnswers) return false;
    m_answerAt.emplace(name, m_data.answers.size());
    m_data.answers.push_back(std::move(line));
  }
  m_data.curQuestion = std::move(name);
  return true;
}

bool SessionRecording::SetVariable(std::string_view name, std::string_view value) {
  if (!Fits(name) || !Fits(value)) return false;
  // Replaced in its place (letter case aside), else added at the end.
  std::string folded = FoldKey(name);
  if (auto found = m_variableAt.find(folded); found != m_variableAt.end()) {
    m_data.variables[found->second].value = std::string(value);
    return true;
  }
  if (m_variableAt.size() >= kMaxVariables) return false;
  m_variableAt.emplace(std::move(folded), m_data.variables.size());
  m_data.variables.push_back(SessionVariable{std::string(name), std::string(value)});
  return true;
}

}  // namespace orvane
