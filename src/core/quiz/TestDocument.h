#pragma once

#include "core/quiz/Questions.h"
#include "core/quiz/RandomSource.h"
#include "core/quiz/TestSettings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// A test document turned into a test ready to run. What the window still does itself: show the
/// time-limit prompts, send "QuestionOrder" with QuizDat.QuestionOrder(), hand the variable lines
/// to the script engine as they come and the trigger lines after the questions, and display
/// question 1 -- or, when QuizDat is empty, show kNoQuestionsMessage and close.
struct LoadedTest {
  /// The settings after the last header line (those of no header when there is none); MustAnswer
  /// is already the number of questions when the header left it 0.
  TestSettings settings;
  /// The questions: options of single-choice questions shuffled, texts unescaped, the order string
  /// filled and, when the header asks for it, the order shuffled and applied.
  Questions QuizDat;
  /// The "{TESTID}" line's identifier; empty when there is none.
  std::string TestID;
  /// The "{TRIGGER}" lines, whole and in document order.
  std::vector<std::string> TriggerData;
  /// The "{VARIABLES}" lines, whole and in document order.
  std::vector<std::string> variableLines;
  /// The TimeLimit of each header line that set one above 0, in document order: each shows the
  /// time-limit prompt and (re)starts the countdown when it is dismissed.
  std::vector<std::int16_t> timeLimitPrompts;
  /// Some header line turned AllowPrevious off, which hides the Previous button for good.
  bool hidePrevious = false;
  /// Some header line turned AllowSessions on, which shows the "&Save Session" menu item.
  bool showSaveSession = false;
};

/// Loads a test document: lines separated by CR LF, empty ones skipped, each split on "|" and
/// sorted by its first field ("{HEADER}", "{TRIGGER}", "{VARIABLES}", "{TESTID}", "{ORDER}", or a
/// question record). Records become questions in document order; a record without an identifier
/// is given one ("Q#" and a number no other question uses), since the order string, progress and
/// sessions name questions by it. Options are shuffled with the given source. Never fails: a field
/// that cannot be read keeps its default.
LoadedTest LoadTestDocument(std::string_view document, const RandomSource& random);

/// The box shown when a document holds no question records.
inline constexpr const char* kNoQuestionsMessage =
    "This test does not have any questions! Returning to Login...";

}  // namespace orvane
