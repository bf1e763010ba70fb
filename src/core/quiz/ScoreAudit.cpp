#include "core/quiz/ScoreAudit.h"

#include <algorithm>
#include <functional>
#include <vector>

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

// The reported answers with the missing ones counted as wrong (ScoreAudit::ofRecord).
Scores CountOfRecord(const Questions& questions, const Scores& answered, std::int64_t required) {
  std::vector<std::int64_t> unansweredWeights;
  std::int64_t answerable = 0;
  for (const Questions::QuestionPtr& question : questions) {
    if (question->IsSurveyQuestion() || !question->HasAnswerControls()) continue;
    ++answerable;
    if (!question->IsAnswered()) unansweredWeights.push_back(question->weight());
  }
  Scores record = answered;
  const std::int64_t missing =
      std::min<std::int64_t>(std::min(required, answerable) - answered.TotalQuestions(),
                             static_cast<std::int64_t>(unansweredWeights.size()));
  if (missing <= 0) return record;
  std::sort(unansweredWeights.begin(), unansweredWeights.end(), std::greater<>());
  std::int64_t total = record.WeightTotal();
  for (std::int64_t index = 0; index < missing; ++index) {
    total += unansweredWeights[static_cast<std::size_t>(index)];
  }
  record.SetWeightTotal(total);
  record.SetTotalQuestions(record.TotalQuestions() + missing);
  return record;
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
  audit.ofRecord = CountOfRecord(test.QuizDat, audit.recounted, test.settings.MustAnswer);
  audit.timeLimit = test.settings.TimeLimit;
  return audit;
}

}  // namespace orvane
