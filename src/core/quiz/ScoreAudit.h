#pragma once

#include <cstdint>
#include <string_view>

#include "core/quiz/ScoreSummary.h"
#include "core/quiz/Scores.h"
#include "core/quiz/SessionData.h"

namespace orvane {

/// The bounds of what a set of answers to a test's questions can add up to. A question earns at
/// most its weight, so the highest total is also the most any answers earn.
struct ScoreRange {
  std::int64_t lowestTotal = 0;
  std::int64_t highestTotal = 0;
  std::int64_t lowestEarned = 0;
};

/// What the server can tell about a score a client sends, from the test's document and the
/// answers the client reported as it went ("Question#"). Both come from the same scoring code
/// the test window uses.
struct ScoreAudit {
  /// The score of the reported answers, counted as the test window counts them (only answered
  /// questions add to the total): what an honest client sends.
  Scores recounted;
  /// The grade of record: the reported answers, with the questions missing from the number the
  /// header requires counted as wrong. When fewer than the required number were answered (the
  /// time ran out, or a script ended the test), the heaviest of the unanswered questions that
  /// have an answer box make up the difference in the total, so leaving a question unanswered
  /// never gives a better grade than answering it wrongly. Nothing answered gives 0 of what the
  /// required questions are worth.
  Scores ofRecord;
  /// The time limit of the header in seconds; 0 for none.
  std::int64_t timeLimit = 0;
  ScoreRange range;
  /// The document asks for the test to be taken once only.
  bool onceOnly = false;

  /// Some answers to the document's questions give the weighted score: its total lies between
  /// the sums of the negative and of the positive weights and is not 0 (a test with nothing
  /// weighed is not scored), and what it earned between the lowest and the highest any answers
  /// can earn.
  bool Allows(const WeightedScore& claimed) const;
};

/// Loads the document (options unshuffled), puts the reported answers into its questions and
/// scores them.
ScoreAudit AuditScore(std::string_view document, const SessionData& reported);

}  // namespace orvane
