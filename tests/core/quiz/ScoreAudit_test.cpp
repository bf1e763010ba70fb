/*
 * Checks AuditScore, which reads a quiz document, replays the answers a session reported and
 * recounts the score. Besides the recount it gives a grade of record that charges required but
 * unanswered questions, the once-only flag and the time limit. Its Allows method decides whether a
 * claimed weighted score could come from any set of answers.
 */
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

// Packs each question id and answer text into a SessionAnswer with an empty label and the last
// flag false.
SessionData Answers(std::vector<std::pair<std::string, std::string>> answers) {
  SessionData session;
  for (auto& [question, answer] : answers) session.answers.push_back({"", answer, question, false});
  return session;
}

TEST(ScoreAuditTest, RecountsTheReportedAnswersAndReadsOnceOnly) {
  const ScoreAudit audit =
      AuditScore(kOnceOnlyQuiz, Answers({{"sum", "5"}, {"word", "blue"}, {"like", "No"}}));
  // "5" and "blue" earn 2 + 3, and the survey question adds nothing to either side, so the recount
  // is 5/5.
  EXPECT_EQ(audit.recounted.WeightCorrect(), 5);
  EXPECT_EQ(audit.recounted.WeightTotal(), 5);
  EXPECT_TRUE(audit.onceOnly);
  EXPECT_TRUE(audit.Allows({5, 5}));
  // A wrong sum earns 0 but its weight of 2 still counts; the word question, left unanswered, is
  // absent from the recount.
  const ScoreAudit wrongSum = AuditScore(kOnceOnlyQuiz, Answers({{"sum", "4"}}));
  EXPECT_EQ(wrongSum.recounted.WeightCorrect(), 0);
  EXPECT_EQ(wrongSum.recounted.WeightTotal(), 2);
}

// Five questions of one point each, and a test of three (weights 1, 1, 4) that requires two.
constexpr const char* kFiveQuiz =
    "{HEADER}|Five|0|300|True|False|0|False||False|True|False\r\n"
    "q1|1?|1|1|1||a|b||||0|0|0|\r\nq2|2?|1|1|1||a|b||||0|0|0|\r\n"
    "q3|3?|1|1|1||a|b||||0|0|0|\r\nq4|4?|1|1|1||a|b||||0|0|0|\r\n"
    "q5|5?|1|1|1||a|b||||0|0|0|\r\n";
constexpr const char* kTwoOfThreeQuiz =
    "{HEADER}|Two|0|0|True|False|2|False||False|True|False\r\n"
    "l1|1?|1|1|1||a|b||||0|0|0|\r\nl2|2?|1|1|1||a|b||||0|0|0|\r\n"
    "h|3?|1|4|1||a|b||||0|0|0|\r\n";

TEST(ScoreAuditTest, TheGradeOfRecordCountsTheMissingRequiredQuestionsAsWrong) {
  struct Row {
    const char* document;
    SessionData answers;
    std::int64_t earned;
    std::int64_t total;
  };
  // The five-question quiz charges every question it lacks, so one right answer gives 1/5. In the
  // two-of-three quiz the heaviest unanswered questions make up the shortfall: one answer leaves h
  // missing, giving 1/(1+4), and none answered charges h and one light question, giving 0/5.
  const Row rows[] = {
      {kFiveQuiz, Answers({{"q1", "a"}}), 1, 5},
      {kFiveQuiz, Answers({}), 0, 5},
      {kFiveQuiz, Answers({{"q1", "a"}, {"q2", "b"}, {"q3", "a"}, {"q4", "a"}, {"q5", "a"}}), 4, 5},
      // Two required: the unanswered heavy question makes up the missing one.
      {kTwoOfThreeQuiz, Answers({{"l1", "a"}}), 1, 5},
      {kTwoOfThreeQuiz, Answers({{"l1", "a"}, {"l2", "a"}}), 2, 2},
      {kTwoOfThreeQuiz, Answers({}), 0, 5},
  };
  for (const Row& row : rows) {
    const ScoreAudit audit = AuditScore(row.document, row.answers);
    EXPECT_EQ(audit.ofRecord.WeightCorrect(), row.earned) << row.answers.answers.size();
    EXPECT_EQ(audit.ofRecord.WeightTotal(), row.total) << row.answers.answers.size();
  }
  // The time limit comes from the header even when no answers were reported.
  EXPECT_EQ(AuditScore(kFiveQuiz, {}).timeLimit, 300);
}

TEST(ScoreAuditTest, ScoresNoAnswersCouldGiveAreImpossible) {
  struct Row {
    WeightedScore claimed;
    bool possible;
  };
  // The reachable weighted scores follow from the weights 2 and 3 and the -1 penalty, such as 5/5,
  // 2/5, 0/2 or -1/3. 0/0 and 3/6 match no set of answered questions, 6/5 and 1000000/1 exceed
  // their total, and -2/3 and -5/3 fall below the lowest earnable value.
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
