#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/quiz/Navigation.h"
#include "core/quiz/Questions.h"

namespace orvane {

/// What the navigator shows of one position of the test.
enum class PositionMark {
  NotAnswered,
  Answered,
  Skipped,   ///< skipped and not answered since
  ReadOnly,  ///< a page without an answer box: read, never answered
};

/// One button of the test window's question navigator: its position, its mark, and whether it
/// is flagged or the question on display.
struct NavigatorCell {
  long long position = 0;
  PositionMark mark = PositionMark::NotAnswered;
  bool flagged = false;  ///< marked "for review" by the student; kept in the window only
  bool current = false;
  bool operator==(const NavigatorCell&) const = default;
};

/// One cell per position, in order.
std::vector<NavigatorCell> NavigatorCells(const Questions& questions, long long current,
                                          const std::set<long long>& flagged);

/// Whether and which way a click on a navigator cell moves, and how far. The test window jumps
/// straight to the cell, changing no answer and no skip mark on the way. Backwards only while
/// Previous can be used, forwards only while Skip can.
struct NavigatorMove {
  enum class Direction { None, Back, Forward };
  Direction direction = Direction::None;
  long long steps = 0;
  bool operator==(const NavigatorMove&) const = default;
};
NavigatorMove MoveToPosition(long long current, long long target, long long count, bool canGoBack,
                             bool canSkip);

/// The line the finishing box starts with: "8 of 9 answered, 1 flagged" (the flagged part only
/// when something is flagged). Only questions with an answer box count.
std::string FinishSummary(const Questions& questions, const std::set<long long>& flagged);

/// The whole finishing box: the summary, then on lines of their own the questions not answered
/// and those flagged, then "Submit your answers for scoring now?" ("Submit your answers now?"
/// for a survey, which is not scored).
std::string FinishQuestion(const Questions& questions, const std::set<long long>& flagged);

}  // namespace orvane
