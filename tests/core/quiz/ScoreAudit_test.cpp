#include "core/quiz/ScoreAudit.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Two points for the sum, three for the typed word (one taken away for a wrong spelling), and
// a survey question that never counts.
constexpr const char* kOnceOnlyQuiz =
    "{HEADER}|Quiz|0|0|True|False|0|True||True|True|False\r\n"
    "sum|What is 2 + 3?|1|2|1||5|4|6|||0|0|0|\r\n"
    "word|Spell the colour of the sky.||3|3||blue;3<FILL>bleu;-1|||||3|0|0|\r\n"
    "like|Did you like it?||1|1||Yes|No||||0|1|0|\r\n";

SessionData Answers(std::vector<std::pair<std::string, std::string>> answers) {
  SessionData session;
  for (auto& [question, answer] : answers) session.answers.push_back({"", answer, question, false});
  return session;
}

TEST(ScoreAuditTest, RecountsTheReportedAnswersAndReadsOnceOnly) {
  const ScoreAudit audit =
      AuditScore(kOnceOnlyQuiz, Answers({{"sum", "5"}, {"word", "blue"}, {"like", "No"}}));
  EXPECT_EQ(audit.recounted.WeightCorrect(), 5);
  EXPECT_EQ(audit.recounted.WeightTotal(), 5);
  EXPECT_TRUE(audit.onceOnly);
  EXPECT_TRUE(audit.Allows({5, 5}));
  const ScoreAudit wrongSum = AuditScore(kOnceOnlyQuiz, Answers({{"sum", "4"}}));
  EXPECT_EQ(wrongSum.recounted.WeightCorrect(), 0);
  EXPECT_EQ(wrongSum.recounted.WeightTotal(), 2);
}

TEST(ScoreAuditTest, ScoresNoAnswersCouldGiveAreImpossible) {
  struct Row {
    WeightedScore claimed;
    bool possible;
  };
  const Row rows[] = {
      {{5, 5}, true},        {{0, 2}, true},  {{-1, 3}, true}, {{2, 5}, true},   {{0, 0}, false},
      {{1000000, 1}, false}, {{6, 5}, false}, {{3, 6}, false}, {{-5, 3}, false}, {{-2, 3}, false},
  };
  const ScoreAudit audit = AuditScore(kOnceOnlyQuiz, {});
  for (const Row& row : rows) {
    EXPECT_EQ(audit.Allows(row.claimed), row.possible)
        << row.claimed.weightCorrect << "/" << row.claimed.weightTotal;
  }
}

}  // namespace
}  // namespace orvane
