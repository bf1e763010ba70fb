/*
 * Holds one question's answer state and scores it. Options sit in a five-slot array addressed 1 to
 * 5. Single-choice answers are compared by number, while typed, check-all and essay answers are
 * matched against the answer key parsed from option 1. IsCorrect stores AnswerPoints, which
 * CorrectWeight caps and EarnedWeight gates on IsAnswered. The two answer setters push each change
 * to the owning set's live score.
 */
#include "core/quiz/Question.h"

#include "core/quiz/AnswerKey.h"
#include "core/quiz/Questions.h"

#include <algorithm>

namespace orvane {

// The parent is null until a set appends the question, so a change made before then updates no
// score.
void Question::SetCurrentAnswer(std::int16_t value) {
  m_currentAnswer = value;
  if (m_parent != nullptr) m_parent->UpdateScore();
}

void Question::SetPassedWithNext(bool value) {
  m_passedWithNext = value;
  if (m_parent != nullptr) m_parent->UpdateScore();
}

bool Question::HasAnswerControls() const {
  return !(m_dispInHtml == 1 && (m_qtype == kTypedAnswer || m_qtype == kEssay));
}

bool Question::IsAnswered() const {
  return m_currentAnswer > 0 || !m_currentAnswer2.empty() ||
         (m_qtype == kCheckAll && m_passedWithNext);
}

bool Question::IsKeyedType() const {
  return m_qtype == kTypedAnswer || m_qtype == kCheckAll || m_qtype == kEssay;
}

bool Question::IsCorrect() {
  if (IsSurveyQuestion()) return true;
  if (!IsKeyedType()) return m_currentAnswer == m_correctAnswer;

  // Letter case never matters, because both the answer and each entry's text pass through
  // UpperCaseText.
  const std::vector<AnswerKeyEntry> entries = ParseAnswerKey(m_options[0], m_qtype);
  const std::string answer = UpperCaseText(m_currentAnswer2);
  if (m_qtype == kTypedAnswer) {
    // The whole texts must match; when several entries do, the last one's points stand.
    bool matched = false;
    for (const AnswerKeyEntry& entry : entries) {
      if (UpperCaseText(entry.text) != answer) continue;
      m_answerPoints = entry.points;
      matched = true;
    }
    return matched;
  }

  // Points are reset here because they are summed over entries; the typed-answer branch above
  // leaves AnswerPoints as it was when nothing matches.
  m_answerPoints = 0;
  bool satisfied = false;
  for (const AnswerKeyEntry& entry : entries) {
    const bool present = answer.find(UpperCaseText(entry.text)) != std::string::npos;
    // Presence is a substring search in the joined answer. A check-all entry earns when its
    // presence agrees with mustBeChecked, so an entry meant to stay unticked earns while absent;
    // for essays every present entry earns. Example: entries A (tick, 2 points) and B (leave, 1
    // point) with answer "A" earn 3.
    const bool earns = m_qtype == kCheckAll ? present == entry.mustBeChecked : present;
    if (!earns) continue;
    m_answerPoints += entry.points;
    satisfied = true;
  }
  // An essay's sum is held to 0 to weight, e.g. 7 against weight 5 becomes 5.
  if (m_qtype == kEssay) m_answerPoints = std::clamp<std::int64_t>(m_answerPoints, 0, m_weight);
  return satisfied;
}

std::int64_t Question::CorrectWeight() {
  if (!IsCorrect()) return 0;
  // Entries of a key may add up to more than the question is worth; a score above its possible
  // would grade a test above 100%.
  return IsKeyedType() ? std::min<std::int64_t>(m_answerPoints, m_weight) : m_weight;
}

std::int64_t Question::EarnedWeight() {
  return IsAnswered() ? CorrectWeight() : 0;
}

std::string Question::CurrentOption() const {
  return m_currentAnswer > 0 ? OptionByNumber(m_currentAnswer) : m_currentAnswer2;
}

// An empty tOption skips the search, so it can never select an option, not even an empty one.
void Question::SelectOption(std::string_view tOption) {
  if (!tOption.empty()) {
    for (int number = 1; number <= kOptionCount; ++number) {
      if (m_options[number - 1] == tOption) {
        m_currentAnswer = static_cast<std::int16_t>(number);
        return;
      }
    }
  }
  // A single-choice question that finds no match keeps its earlier CurrentAnswer2.
  m_currentAnswer = 0;
  if (IsKeyedType()) m_currentAnswer2 = std::string(tOption);
}

int Question::NoOfOptions() const {
  return static_cast<int>(std::count_if(m_options.begin(), m_options.end(),
                                        [](const std::string& option) { return !option.empty(); }));
}

std::string Question::OptionByNumber(int numb) const {
  return numb >= 1 && numb <= kOptionCount ? m_options[numb - 1] : std::string();
}

void Question::SetOption(int optNumb, std::string optText) {
  if (optNumb >= 1 && optNumb <= kOptionCount) m_options[optNumb - 1] = std::move(optText);
}

std::string Question::CorrectOption() const {
  return m_qtype == kSingleChoice ? OptionByNumber(m_correctAnswer) : std::string();
}

void Question::RandomizeOptions(const RandomSource& random) {
  const int count = NoOfOptions();
  for (int position = 1; position <= count; ++position) {
    // The whole part of (n + 1) x r lies in 0..n and 0 is moved to 1, which is why position 1 is
    // drawn twice as often as each other one.
    SwapOptions(position, std::max(DrawBelow(random, count + 1), 1));
  }
}

void Question::SwapOptions(int first, int second) {
  if (first < 1 || first > kOptionCount || second < 1 || second > kOptionCount) return;
  std::swap(m_options[first - 1], m_options[second - 1]);
  // Example: with the correct answer at 2, SwapOptions(2, 4) moves it to 4; swapping a position
  // with itself changes nothing.
  if (m_correctAnswer == first) {
    m_correctAnswer = static_cast<std::int16_t>(second);
  } else if (m_correctAnswer == second) {
    m_correctAnswer = static_cast<std::int16_t>(first);
  }
}

}  // namespace orvane
