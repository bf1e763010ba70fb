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
  /// The score of the reported answers. Scripts and answers given while the connection was down
  /// can make an honest score differ from it, so a difference is shown, not refused.
  Scores recounted;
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
