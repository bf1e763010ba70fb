/*
 * Checks TestRun, which is started from a LoadedTest and then tracks the current position, the
 * scoring gate and the outcome sent for the score. The fixture loads three questions, each with
 * correct answer 1, and MustAnswer 2, and it starts at position 1. The tests cover when a Next
 * scores, scoring only once, the outcome command, the 16-bit limits on script settings, and moves
 * that are kept inside the test.
 */
#include "core/quiz/TestRun.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class TestRunTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadedTest loaded;
    loaded.settings.caption = "Numbers";
    loaded.settings.MustAnswer = 2;
    loaded.TestID = "T1";
    for (int i = 0; i < 3; ++i) loaded.QuizDat.AddObj("")->SetCorrectAnswer(1);
    run.Start(loaded);
    run.SetCurQuestion(1);
  }

  TestRun run;
};

TEST_F(TestRunTest, OnlyANextBeingHandledScoresOnceEnoughIsAnswered) {
  // A wrong answer still counts as answered, so two of the three questions meet MustAnswer 2.
  run.QuizDat().Item(1)->SetCurrentAnswer(1);
  run.QuizDat().Item(2)->SetCurrentAnswer(2);
  EXPECT_FALSE(run.ScoresOnNext());  // Previous and Skip never score
  run.SetNextClicked(true);
  EXPECT_TRUE(run.ScoresOnNext());
  run.SetMustAnswer(3);
  EXPECT_FALSE(run.ScoresOnNext());
  EXPECT_EQ(run.NotEnoughAnsweredText(),
            "You have answered 2 of the 3 questions this test needs before it can be scored.\r\n"
            "Not answered yet: question 3.");
}

TEST_F(TestRunTest, ATestIsScoredOnceAndShowsItsLastPositionThen) {
  // The first call starts scoring and moves to the last position, 3. A second call returns false.
  EXPECT_TRUE(run.BeginScoring());
  EXPECT_EQ(run.CurQuestion(), 3);
  EXPECT_TRUE(run.OnLastPosition());
  EXPECT_FALSE(run.BeginScoring());  // the time running out meanwhile changes nothing
  EXPECT_TRUE(run.Scoring());
}

TEST_F(TestRunTest, TheOutcomeFollowsTheScoreChosen) {
  run.QuizDat().Item(1)->SetCurrentAnswer(1);
  EXPECT_EQ(run.Outcome().command, "TestScore");
  // The score text is "1/1" after the one correct answer. A custom score then replaces both the
  // command and the data.
  EXPECT_EQ(run.Outcome().data, "1/1");
  run.SetCustomScore("Level 3");
  EXPECT_EQ(run.Outcome().command, "TestScoreCustom");
  EXPECT_EQ(run.Outcome().data, "Level 3");
}

TEST_F(TestRunTest, ScriptSettingsStaySixteenBit) {
  struct Row {
    long long given;
    int kept;
  };
  // Values beyond the 16-bit range are clamped to 32767 and -32768 rather than wrapped.
  for (const Row& row : {Row{5, 5}, Row{100000, 32767}, Row{-100000, -32768}}) {
    run.SetMustAnswer(row.given);
    run.SetTimeLimit(row.given);
    EXPECT_EQ(run.Settings().MustAnswer, row.kept);
    EXPECT_EQ(run.Settings().TimeLimit, row.kept);
  }
}

TEST_F(TestRunTest, MovesStayWithinTheTest) {
  // At position 1 Back stays at 1, and at the last position Forward stays at 3.
  EXPECT_EQ(run.BackPosition(), 1);
  EXPECT_EQ(run.ForwardPosition(), 2);
  run.SetCurQuestion(3);
  EXPECT_EQ(run.ForwardPosition(), 3);
  EXPECT_EQ(run.BackPosition(), 2);
}

}  // namespace
}  // namespace orvane
