#include "core/quiz/ScoreAudit.h"

#include <algorithm>

#include "core/quiz/AnswerKey.h"
#include "core/quiz/SessionResume.h"
#include "core/quiz/TestDocument.h"

namespace orvane {
namespace {

ScoreRange RangeOf(const Questions& questions) {
  ScoreRange range;
  for (const Questions::QuestionPtr& question : questions) {
    if (question->IsSurveyQuestion()) continue;
    const std::int64_t weight = question->weight();
    // Answered, a question adds its weight to the total; correct, it earns at most its weight,
    // and an answer key's negative entries can take points away.
    range.lowestTotal += std::min<std::int64_t>(weight, 0);
    range.highestTotal += std::max<std::int64_t>(weight, 0);
    std::int64_t lowest = std::min<std::int64_t>(weight, 0);
    if (question->IsKeyedType()) {
      std::int64_t takenAway = 0;
      for (const AnswerKeyEntry& entry : ParseAnswerKey(question->Option1(), question->Qtype())) {
        takenAway += std::min<std::int64_t>(entry.points, 0);
      }
      lowest = std::min(lowest, takenAway);
    }
    range.lowestEarned += lowest;
  }
  return range;
}

}  // namespace

bool ScoreAudit::Allows(const WeightedScore& claimed) const {
  return claimed.weightTotal != 0 && claimed.weightTotal >= range.lowestTotal &&
         claimed.weightTotal <= range.highestTotal && claimed.weightCorrect >= range.lowestEarned &&
         claimed.weightCorrect <= range.highestTotal;
}

ScoreAudit AuditScore(std::string_view document, const SessionData& reported) {
  LoadedTest test = LoadTestDocument(document, [] { return 0.0; });
  ScoreAudit audit;
  audit.onceOnly = test.settings.AllowOnceOnly;
  audit.range = RangeOf(test.QuizDat);
  // The answers go in as a resumed session would put them; a session that names no question
  // would be ignored, so it names the first.
  const SessionData answers{
      .curQuestion = "1", .variables = {}, .order = std::nullopt, .answers = reported.answers};
  ApplySession(test.QuizDat, answers);
  audit.recounted = test.QuizDat.ScoreTest();
  return audit;
}

}  // namespace orvane
