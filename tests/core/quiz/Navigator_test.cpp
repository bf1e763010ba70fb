/*
 * Tests the navigator grid. NavigatorCells marks each position; MoveToPosition turns a click on a
 * cell into a number of steps that Previous or Skip could make. FinishSummary and FinishQuestion
 * build the counts and the confirmation text shown before submitting. The flagged positions are
 * passed in as a list, and positions that do not exist in the set are ignored.
 */
#include "core/quiz/Navigator.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class NavigatorTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i) set.AddObj("")->SetCorrectAnswer(1);
  }

  Questions set;
};

TEST_F(NavigatorTest, CellsShowWhatIsAnsweredSkippedReadOnlyFlaggedAndCurrent) {
  set.Item(1)->SetCurrentAnswer(2);
  set.Item(2)->SetSkipped(true);
  set.Item(3)->SetQtype(Question::kTypedAnswer);
  set.Item(3)->SetDispInHTML(1);
  // Skipped, then answered on the way round: it reads as answered.
  set.Item(4)->SetSkipped(true);
  set.Item(4)->SetCurrentAnswer(1);
  using M = PositionMark;
  // Each cell holds the position, its mark, whether it is flagged, and whether it is current:
  // position 2 is both current and flagged. The HTML page with no answer box reads as ReadOnly.
  EXPECT_EQ(NavigatorCells(set, 2, {2, 4}),
            (std::vector<NavigatorCell>{{1, M::Answered, false, false},
                                        {2, M::Skipped, true, true},
                                        {3, M::ReadOnly, false, false},
                                        {4, M::Answered, true, false}}));
}

TEST(NavigatorMoveTest, MovesAsPreviousOrSkipCould) {
  using D = NavigatorMove::Direction;
  struct Case {
    long long current, target;
    bool canGoBack, canSkip;
    NavigatorMove expected;
  };
  // A move forward needs canSkip and a move back needs canGoBack; 2 to 5 gives 3 steps forward. A
  // target equal to the current position, below 1, or above the count of 5 gives the empty move.
  const Case cases[] = {
      {2, 5, false, true, {D::Forward, 3}},
      {5, 2, true, true, {D::Back, 3}},
      {5, 2, false, true, {}},  // Previous is not allowed: the cell does nothing
      {2, 4, true, false, {}},  // a script has taken Skip away
      {3, 3, true, true, {}},
      {3, 0, true, true, {}},
      {3, 6, true, true, {}},  // no such position
  };
  for (const Case& row : cases) {
    EXPECT_EQ(MoveToPosition(row.current, row.target, 5, row.canGoBack, row.canSkip), row.expected)
        << row.current << " -> " << row.target;
  }
}

TEST_F(NavigatorTest, TheFinishSummaryCountsAnswerableQuestionsAndFlagsOnTheTest) {
  set.Item(3)->SetQtype(Question::kTypedAnswer);
  set.Item(3)->SetDispInHTML(1);
  set.Item(1)->SetCurrentAnswer(1);
  // The HTML-page question is left out of the total, so 3 questions count. In the next check,
  // flagged position 9 does not exist, so only position 1 is counted as flagged.
  EXPECT_EQ(FinishSummary(set, {}), "1 of 3 answered");
  set.Item(2)->SetCurrentAnswer(1);
  EXPECT_EQ(FinishSummary(set, {1, 9}), "2 of 3 answered, 1 flagged");
}

TEST_F(NavigatorTest, TheFinishingBoxNamesTheOpenAndFlaggedQuestions) {
  set.Item(2)->SetCurrentAnswer(1);
  // The open and then the flagged positions are listed on lines joined by CR LF, with 9 ignored.
  // Once everything is answered and nothing is flagged, the box becomes a single line.
  EXPECT_EQ(FinishQuestion(set, {4, 9}),
            "1 of 4 answered, 1 flagged.\r\nNot answered: questions 1, 3, 4.\r\n"
            "Flagged for review: question 4.\r\nSubmit your answers for scoring now?");
  for (long long position : {1, 3, 4}) set.Item(position)->SetCurrentAnswer(1);
  EXPECT_EQ(FinishQuestion(set, {}), "4 of 4 answered. Submit your answers for scoring now?");
}

TEST_F(NavigatorTest, ASurveysFinishingBoxDoesNotSpeakOfScoring) {
  for (long long position = 1; position <= 4; ++position) {
    set.Item(position)->SetSurveyQuestion(1);
    set.Item(position)->SetCurrentAnswer(1);
  }
  // Every question here is a survey question, and the prompt changes once that is true of the
  // whole set.
  EXPECT_EQ(FinishQuestion(set, {}), "4 of 4 answered. Submit your answers now?");
}

}  // namespace
}  // namespace orvane
