#pragma once

#include "core/quiz/Questions.h"
#include "core/quiz/SessionData.h"

#include <optional>
#include <vector>

namespace orvane {

/// What an answer journal puts back into a test that is open again: the journal's answers for the
/// questions still unanswered, and the journal's current question.
struct JournalRestore {
  /// Answer lines as SessionData keeps them, each naming its question by its position in the
  /// questions as they are now, one line per question.
  std::vector<SessionAnswer> answers;
  /// The position of the journal's current question, when it names one of the test's questions.
  std::optional<long long> position;

  /// Whether the journal has any answer to offer.
  bool HasAnswers() const { return !answers.empty(); }
  bool operator==(const JournalRestore&) const = default;
};

/// The restore rule. `questions` is the test as it is about to show: loaded, with the server's
/// saved session already applied (ApplySession) if the student resumed one. A journal line is put
/// back only when
///   - its question still exists: the name is resolved with Questions::Item as the session code
///     does, except that a position is read in the journal's own order when that differs from the
///     questions' order (a randomized order drawn anew, or a saved session's), so a position never
///     lands on another question;
///   - that question is unanswered now (Question::IsAnswered), so an answer of the saved session,
///     or one given already, is never overwritten by an older local one;
///   - its answer would answer it (a display report without an answer, or an option text the test
///     no longer has, puts nothing back).
/// The journal's variables and order are not put back: they are the server session's business
/// (the clocks, the scripts' state and the order stay as loaded or resumed).
JournalRestore PlanJournalRestore(const Questions& questions, const SessionData& journal);

/// Whether offering the journal makes sense: PlanJournalRestore(...).HasAnswers().
bool HasAnswersToRestore(const Questions& questions, const SessionData& journal);

/// Puts a plan into the questions with ApplySession (answers given with SelectOption and Skipped,
/// the live score refreshed once; the order untouched) and returns the position to show: the
/// plan's position, else `shownPosition` (the one the test was about to show). The caller then
/// reports the restored questions to the server ("Question#") so its session holds them too.
long long ApplyJournalRestore(Questions& questions, const JournalRestore& plan,
                              long long shownPosition);

}  // namespace orvane
