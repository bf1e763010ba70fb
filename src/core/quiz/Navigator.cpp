/*
 * Builds what the test window's question navigator and finishing box show. There is one cell per
 * 1-based position, marked from its question's answer state. A click on a cell moves a given
 * direction and number of steps, and the submit prompt lists open and flagged questions. Flagged
 * positions arrive from the window as a set and are clipped to 1..Count, so numbers beyond the
 * test are ignored.
 */
#include "core/quiz/Navigator.h"

#include <algorithm>

namespace orvane {
namespace {

/// "question 3" or "questions 3, 5".
std::string NamedPositions(const std::vector<long long>& positions) {
  return (positions.size() == 1 ? "question " : "questions ") + PositionList(positions);
}

PositionMark MarkOf(const Question& question) {
  // Order matters: read-only comes first, and an answer wins over a skip mark, so a skipped
  // question answered later shows Answered.
  if (!question.HasAnswerControls()) return PositionMark::ReadOnly;
  if (question.IsAnswered()) return PositionMark::Answered;
  return question.Skipped() ? PositionMark::Skipped : PositionMark::NotAnswered;
}

}  // namespace

std::vector<NavigatorCell> NavigatorCells(const Questions& questions, long long current,
                                          const std::set<long long>& flagged) {
  std::vector<NavigatorCell> cells;
  long long position = 0;
  for (const Questions::QuestionPtr& question : questions) {
    ++position;
    cells.push_back(
        {position, MarkOf(*question), flagged.count(position) > 0, position == current});
  }
  return cells;
}

NavigatorMove MoveToPosition(long long current, long long target, long long count, bool canGoBack,
                             bool canSkip) {
  // A target out of range, or the one already shown, gives the default move: Direction::None, 0
  // steps.
  if (target < 1 || target > count || target == current) return {};
  if (target < current) {
    if (!canGoBack) return {};
    // For example, going from position 7 to 3 is Back 4 steps.
    return {NavigatorMove::Direction::Back, current - target};
  }
  if (!canSkip) return {};
  return {NavigatorMove::Direction::Forward, target - current};
}

std::string FinishSummary(const Questions& questions, const std::set<long long>& flagged) {
  const AnswerTally tally = CountAnswers(questions);
  std::string text =
      std::to_string(tally.answered) + " of " + std::to_string(tally.answerable) + " answered";
  const long long count = static_cast<long long>(questions.Count());
  // Only flagged positions inside 1..count are counted: flagged {2, 40} on a 10-question test
  // reads "1 flagged".
  const auto flaggedHere = std::count_if(flagged.begin(), flagged.end(),
                                         [count](long long p) { return p >= 1 && p <= count; });
  if (flaggedHere > 0) text += ", " + std::to_string(flaggedHere) + " flagged";
  return text;
}

}  // namespace orvane

namespace orvane {

std::string FinishQuestion(const Questions& questions, const std::set<long long>& flagged) {
  std::string text = FinishSummary(questions, flagged) + ".";
  const std::vector<long long> open = UnansweredPositions(questions);
  if (!open.empty()) text += "\r\nNot answered: " + NamedPositions(open) + ".";
  const long long count = static_cast<long long>(questions.Count());
  std::vector<long long> marked;
  for (long long position : flagged) {
    if (position >= 1 && position <= count) marked.push_back(position);
  }
  if (!marked.empty()) text += "\r\nFlagged for review: " + NamedPositions(marked) + ".";
  // With nothing listed, the question follows the summary on the same line after a space;
  // otherwise it starts a line of its own.
  text += open.empty() && marked.empty() ? " " : "\r\n";
  text += OnlySurveyQuestions(questions) ? "Submit your answers now?"
                                         : "Submit your answers for scoring now?";
  return text;
}

}  // namespace orvane
