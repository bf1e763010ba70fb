/*
 * Keeps the ordered question list in parallel structures. m_questions and m_keys share indices,
 * and m_index maps each case-folded key to that index, so every change to the list must extend or
 * rebuild the index. New questions come from AddObj, Add, ByID, ByQuestion and SetOrder, all
 * through Append, which refuses a taken key and sets the question's parent. SetOrder rebuilds the
 * list from a question-order string, and RandomizeOrder shuffles that string first.
 */
#include "core/quiz/Questions.h"

#include "core/quiz/DecimalText.h"
#include "core/quiz/QuestionOrder.h"
#include "core/util/KeyedCollection.h"

#include <utility>

namespace orvane {

Questions::Questions(Questions&& other) noexcept
    : m_questions(std::move(other.m_questions)),
      m_keys(std::move(other.m_keys)),
      m_index(std::move(other.m_index)),
      m_runningNumber(other.m_runningNumber),
      m_nextId(other.m_nextId),
      m_questionOrder(std::move(other.m_questionOrder)),
      m_testKey(std::move(other.m_testKey)),
      m_currentScore(other.m_currentScore) {
  // Without rebinding, the moved questions would still point at the old set and their answer
  // changes would update its score.
  BindAll();
}

Questions& Questions::operator=(Questions&& other) noexcept {
  if (this == &other) return *this;
  m_questions = std::move(other.m_questions);
  m_keys = std::move(other.m_keys);
  m_index = std::move(other.m_index);
  m_runningNumber = other.m_runningNumber;
  m_nextId = other.m_nextId;
  m_questionOrder = std::move(other.m_questionOrder);
  m_testKey = std::move(other.m_testKey);
  m_currentScore = other.m_currentScore;
  BindAll();
  return *this;
}

void Questions::BindAll() {
  for (const QuestionPtr& question : m_questions) question->SetParent(this);
}

Questions::QuestionPtr Questions::Append(QuestionPtr question, std::optional<std::string> key) {
  if (key) {
    std::string folded = FoldKey(*key);
    // The refusal comes before anything changes, so a refused question is neither listed nor given
    // this set as parent.
    if (m_index.contains(folded)) return nullptr;
    // The recorded index is the size before push_back, the slot the question is about to take.
    m_index.emplace(std::move(folded), m_questions.size());
  }
  question->SetParent(this);
  m_questions.push_back(question);
  m_keys.push_back(std::move(key));
  return question;
}

Questions::QuestionPtr Questions::AddObj(std::string_view sKey) {
  const std::string key = sKey.empty() ? std::to_string(m_runningNumber) : std::string(sKey);
  if (m_index.contains(FoldKey(key))) return nullptr;
  auto question = std::make_shared<Question>();
  // The running number rises only after the key check passes, so a refused AddObj uses no number.
  // Example: running number 4 and empty sKey give key "4" and numb 4, leaving the running number
  // at 5.
  question->SetNumb(m_runningNumber++);
  question->SetKey(key);
  return Append(std::move(question), key);
}

Questions::QuestionPtr Questions::Add(std::string statement, std::string option1,
                                      std::string option2, std::string option3, std::string option4,
                                      std::string option5, std::int16_t correctAnswer,
                                      std::int16_t currentAnswer, std::string_view sKey) {
  std::optional<std::string> key;
  if (!sKey.empty()) key = std::string(sKey);
  if (key && m_index.contains(FoldKey(*key))) return nullptr;
  auto question = std::make_shared<Question>();
  question->SetStatement(std::move(statement));
  question->SetOption1(std::move(option1));
  question->SetOption2(std::move(option2));
  question->SetOption3(std::move(option3));
  question->SetOption4(std::move(option4));
  question->SetOption5(std::move(option5));
  question->SetCorrectAnswer(correctAnswer);
  question->SetNumb(m_runningNumber++);
  // Append cannot refuse, since the key was checked above; CurrentAnswer is set after it so that
  // the parent exists and UpdateScore runs.
  Append(question, std::move(key));
  question->SetCurrentAnswer(currentAnswer);
  return question;
}

Questions::QuestionPtr Questions::AddFallback() {
  // AddObj("") fails when the running number's text is already a key, e.g. after SetOrder keyed
  // "1" to "n" with the running number at most n; the question is then added unkeyed but still
  // numbered.
  if (QuestionPtr question = AddObj("")) return question;
  auto question = std::make_shared<Question>();
  question->SetNumb(m_runningNumber++);
  return Append(std::move(question), std::nullopt);
}

Questions::QuestionPtr Questions::Item(long long position) const {
  if (position >= 1 && static_cast<std::size_t>(position) <= m_questions.size()) {
    return m_questions[static_cast<std::size_t>(position - 1)];
  }
  const std::string text = std::to_string(position);
  // Searching from the back makes the last match win, as in the other lookups here.
  for (auto it = m_questions.rbegin(); it != m_questions.rend(); ++it) {
    if ((*it)->numb() == position || (*it)->UniqID() == text) return *it;
  }
  return nullptr;
}

Questions::QuestionPtr Questions::Item(std::string_view key) const {
  if (const auto found = m_index.find(FoldKey(key)); found != m_index.end()) {
    return m_questions[found->second];
  }
  const std::optional<long long> number = ReadDecimal(key);
  for (auto it = m_questions.rbegin(); it != m_questions.rend(); ++it) {
    if ((*it)->UniqID() == key || (number && (*it)->numb() == *number)) return *it;
  }
  return nullptr;
}

Questions::QuestionPtr Questions::ByID(std::string_view uniqID) {
  for (auto it = m_questions.rbegin(); it != m_questions.rend(); ++it) {
    if ((*it)->UniqID() == uniqID) return *it;
  }
  // An unknown ID grows the set by one question.
  QuestionPtr question = AddFallback();
  question->SetUniqID(std::string(uniqID));
  return question;
}

Questions::QuestionPtr Questions::ByQuestion(std::string_view statement) {
  for (auto it = m_questions.rbegin(); it != m_questions.rend(); ++it) {
    if ((*it)->Statement() == statement) return *it;
  }
  return AddFallback();
}

bool Questions::Remove(std::string_view key) {
  const auto found = m_index.find(FoldKey(key));
  if (found == m_index.end()) return false;
  // Removal shifts every later question down one index, so the whole index is rebuilt.
  RemoveIndex(found->second);
  return true;
}

bool Questions::Remove(long long position) {
  if (position < 1 || static_cast<std::size_t>(position) > m_questions.size()) return false;
  RemoveIndex(static_cast<std::size_t>(position - 1));
  return true;
}

void Questions::RemoveIndex(std::size_t index) {
  m_questions.erase(m_questions.begin() + static_cast<std::ptrdiff_t>(index));
  m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
  RebuildIndex();
}

void Questions::RebuildIndex() {
  m_index.clear();
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    if (m_keys[i]) m_index.emplace(FoldKey(*m_keys[i]), i);
  }
}

void Questions::ClearQuestions() {
  // The running number, NextID, QuestionOrder and current score stay as they were.
  m_questions.clear();
  m_keys.clear();
  m_index.clear();
}

std::int16_t Questions::NumberAnswered() const {
  int count = 0;
  for (const QuestionPtr& question : m_questions) {
    if (question->IsAnswered()) ++count;
  }
  return static_cast<std::int16_t>(count);
}

std::int16_t Questions::NumberCorrect() const {
  int count = 0;
  for (const QuestionPtr& question : m_questions) {
    // IsCorrect may store AnswerPoints, so this const method still changes the questions it reads.
    if (question->IsCorrect()) ++count;
  }
  return static_cast<std::int16_t>(count);
}

std::int16_t Questions::NumberIncorrect() const {
  return static_cast<std::int16_t>(static_cast<int>(m_questions.size()) - NumberCorrect());
}

Scores Questions::ScoreTest() const {
  Scores scores;
  for (const QuestionPtr& question : m_questions) {
    if (question->IsSurveyQuestion()) continue;
    // An unanswered question earns nothing: a check-all question left alone would otherwise
    // collect the points of its "leave unchecked" entries without adding its weight.
    const bool answered = question->IsAnswered();
    // Example: a correct answered question of weight 2 and an unanswered one of weight 3 give
    // TotalQuestions 1, WeightTotal 2, CorrectAnswers 1, WeightCorrect 2 and WrongAnswers 1.
    if (answered) {
      scores.SetTotalQuestions(scores.TotalQuestions() + 1);
      scores.SetWeightTotal(scores.WeightTotal() + question->weight());
    }
    if (answered && question->IsCorrect()) {
      scores.SetWeightCorrect(scores.WeightCorrect() + question->CorrectWeight());
      scores.SetCorrectAnswers(scores.CorrectAnswers() + 1);
    } else {
      scores.SetWrongAnswers(scores.WrongAnswers() + 1);
    }
  }
  return scores;
}

void Questions::UpdateScore() {
  m_currentScore = ScoreTest();
}

void Questions::AppendQuestionOrder(std::string_view qID) {
  if (m_questionOrder.empty()) {
    m_questionOrder = std::string(qID);
  } else {
    m_questionOrder += ',';
    m_questionOrder += qID;
  }
}

void Questions::SetOrder(std::string_view quesOrder) {
  std::vector<QuestionPtr> ordered;
  // The new list is gathered before the clear because ByID searches, and may add to, the current
  // list; a question added this way survives through ordered.
  for (const std::string& uniqID : SplitQuestionOrder(quesOrder)) ordered.push_back(ByID(uniqID));

  m_questions.clear();
  m_keys.clear();
  m_index.clear();
  // Keys "1", "2" and so on are distinct, so Append accepts each; an ID listed twice is appended
  // twice as the same question, which keeps the later key and numb.
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const std::string key = std::to_string(i + 1);
    ordered[i]->SetKey(key);
    ordered[i]->SetNumb(static_cast<int>(i + 1));
    Append(ordered[i], key);
  }
}

void Questions::RandomizeOrder(int noOfCycles, const RandomSource& random) {
  std::vector<std::string> entries = SplitQuestionOrder(m_questionOrder);
  const int count = static_cast<int>(entries.size());
  // The shuffle runs on QuestionOrder, not on the current list; with no entries nothing is drawn,
  // and SetOrder on the empty text empties the set.
  for (int cycle = 0; cycle < noOfCycles; ++cycle) {
    for (int i = 0; i < count; ++i) {
      std::swap(entries[static_cast<std::size_t>(i)],
                entries[static_cast<std::size_t>(DrawBelow(random, count))]);
    }
  }
  m_questionOrder = JoinQuestionOrder(entries);
  SetOrder(m_questionOrder);
}

std::string Questions::GetIDByOffset(std::string_view curID, long long offset) const {
  // The backward scan finds the last question with curID, and an out-of-range target ends the
  // search instead of trying an earlier copy. Example: for A, B, C an offset of 1 from B gives C,
  // and from C gives C itself.
  for (std::size_t i = m_questions.size(); i-- > 0;) {
    if (m_questions[i]->UniqID() != curID) continue;
    const long long target = static_cast<long long>(i) + offset;
    if (target < 0 || target >= static_cast<long long>(m_questions.size())) break;
    return m_questions[static_cast<std::size_t>(target)]->UniqID();
  }
  return std::string(curID);
}

std::string Questions::GenerateUniqID() {
  // With NextID at 0 this returns "Q#0" and leaves NextID at 1.
  return "Q#" + std::to_string(m_nextId++);
}

}  // namespace orvane
