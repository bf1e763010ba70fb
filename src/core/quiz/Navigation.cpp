/*
 * Works out the test window's moves and answer counts over a Questions set. It gives the Next and
 * Previous positions and how many answers Next needs before it scores. It also lists the open
 * positions for the box that refuses scoring. Only questions with answer controls count as
 * answerable, so pages without an answer box never hold up scoring.
 */
#include "core/quiz/Navigation.h"

#include <algorithm>

namespace orvane {

namespace {

// A long list of open positions is cut here, so the box stays readable on a large test.
constexpr std::size_t kListedPositions = 20;

}  // namespace

std::string PositionList(const std::vector<long long>& positions) {
  std::string text;
  // With 25 open positions, the first 20 are listed, followed by " and 5 more".
  const std::size_t listed = std::min(positions.size(), kListedPositions);
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(positions[i]);
  }
  if (positions.size() > listed) {
    text += " and " + std::to_string(positions.size() - listed) + " more";
  }
  return text;
}

long long NextPosition(const Questions& questions, long long curQuestion) {
  const long long last = static_cast<long long>(questions.Count());
  // On a 10-question test, Next from 10 stays on 10. A position already past the end, such as 12,
  // is returned unchanged.
  return curQuestion >= last ? curQuestion : curQuestion + 1;
}

long long PreviousPosition(const Questions& /*questions*/, long long curQuestion) {
  // Any position of 1 or less, 0 and negatives included, lands on 1.
  return curQuestion <= 1 ? 1 : curQuestion - 1;
}

AnswerTally CountAnswers(const Questions& questions) {
  AnswerTally tally;
  for (const Questions::QuestionPtr& question : questions) {
    if (!question->HasAnswerControls()) continue;
    ++tally.answerable;
    if (question->IsAnswered()) ++tally.answered;
  }
  return tally;
}

long long RequiredAnswers(const Questions& questions, long long mustAnswer) {
  // A mustAnswer of 15 on a test with 12 answerable questions asks for 12.
  return std::min(mustAnswer, CountAnswers(questions).answerable);
}

bool MustScoreOnNext(const Questions& questions, long long mustAnswer, long long curQuestion) {
  // The answered count here comes from Questions::NumberAnswered, compared with the capped
  // requirement.
  if (questions.NumberAnswered() >= RequiredAnswers(questions, mustAnswer)) return true;
  return curQuestion > static_cast<long long>(questions.Count());
}

std::vector<long long> UnansweredPositions(const Questions& questions) {
  std::vector<long long> positions;
  // Positions are 1-based and count every question, read-only pages included, so they match the
  // navigator's numbering.
  long long position = 0;
  for (const Questions::QuestionPtr& question : questions) {
    ++position;
    if (question->HasAnswerControls() && !question->IsAnswered()) positions.push_back(position);
  }
  return positions;
}

std::string NotEnoughAnsweredMessage(const Questions& questions, long long mustAnswer) {
  const std::vector<long long> open = UnansweredPositions(questions);
  std::string text = "You have answered " + std::to_string(questions.NumberAnswered()) +
                     " of the " + std::to_string(RequiredAnswers(questions, mustAnswer)) +
                     " questions this test needs before it can be scored.";
  if (!open.empty()) {
    text += "\r\nNot answered yet: question";
    // The wording is "question 3" for one open position and "questions 3, 5" for more.
    text += open.size() > 1 ? "s " : " ";
    text += PositionList(open) + ".";
  }
  return text;
}

bool OnlySurveyQuestions(const Questions& questions) {
  // The Count() check is needed because std::all_of is true on an empty range.
  return questions.Count() > 0 && std::all_of(questions.begin(), questions.end(),
                                              [](const Questions::QuestionPtr& question) {
                                                return question->IsSurveyQuestion();
                                              });
}

}  // namespace orvane
