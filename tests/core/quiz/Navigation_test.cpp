/*
 * Tests position movement and the scoring rules over a set of single-choice questions.
 * NextPosition and PreviousPosition move one position at a time whatever the skipped marks.
 * MustScoreOnNext and RequiredAnswers decide when Next must score, leaving out questions that have
 * no answer box. NotEnoughAnsweredMessage and UnansweredPositions list the questions still open.
 */
#include "core/quiz/Navigation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class NavigationTest : public testing::Test {
 protected:
  void SetUp() override {
    // Five unanswered questions, each with option 1 as its correct answer; positions are 1-based.
    for (int i = 0; i < 5; ++i) set.AddObj("")->SetCorrectAnswer(1);
  }

  void Answer(std::initializer_list<long long> positions) {
    // Choosing option 1 makes the question at each given position answered.
    for (long long position : positions) set.Item(position)->SetCurrentAnswer(1);
  }

  Questions set;
};

// Skipped questions stay on the way, so they can still be answered and the test scored.
TEST_F(NavigationTest, MovesGoOnePositionAtATimeSkippedOrNot) {
  for (long long position : {2, 3, 5}) set.Item(position)->SetSkipped(true);
  EXPECT_EQ(NextPosition(set, 1), 2);
  EXPECT_EQ(NextPosition(set, 4), 5);
  // NextPosition stops at the last position, and a position already past the end is returned
  // unchanged.
  EXPECT_EQ(NextPosition(set, 5), 5);
  EXPECT_EQ(NextPosition(set, 7), 7);  // a script may have put it beyond the end
  EXPECT_EQ(PreviousPosition(set, 4), 3);
  EXPECT_EQ(PreviousPosition(set, 1), 1);
}

TEST_F(NavigationTest, NextScoresOnceEnoughIsAnsweredOrPastTheEnd) {
  Answer({4});
  set.Item(5)->SetCurrentAnswer2("typed");
  // With 3 answers required, position 4 and the typed text at 5 make only 2. Answering 1 makes 3,
  // and scoring is then due at any position. With 5 required and only 3 answered, scoring waits
  // until the current position is past the last question (6).
  EXPECT_FALSE(MustScoreOnNext(set, 3, 1));
  Answer({1});
  EXPECT_TRUE(MustScoreOnNext(set, 3, 1));  // wherever the user is
  EXPECT_FALSE(MustScoreOnNext(set, 5, 5));
  EXPECT_TRUE(MustScoreOnNext(set, 5, 6));
}

TEST_F(NavigationTest, AnHtmlPageWithoutAnswerBoxIsNeverRequired) {
  // A typed question shown as an HTML page has no answer box. RequiredAnswers therefore caps a
  // requirement of 5 at the 4 answerable questions, while a requirement of 2 stays 2, and that
  // question never appears as unanswered.
  set.Item(3)->SetQtype(Question::kTypedAnswer);
  set.Item(3)->SetDispInHTML(1);
  Answer({1, 2, 4});
  EXPECT_EQ(RequiredAnswers(set, 5), 4);
  EXPECT_FALSE(MustScoreOnNext(set, 5, 5));
  EXPECT_EQ(UnansweredPositions(set), (std::vector<long long>{5}));
  Answer({5});
  EXPECT_TRUE(MustScoreOnNext(set, 5, 5));
  EXPECT_EQ(RequiredAnswers(set, 2), 2);
}

TEST_F(NavigationTest, TheNotEnoughBoxSaysWhichQuestionsAreOpen) {
  Answer({1, 3});
  EXPECT_EQ(NotEnoughAnsweredMessage(set, 5),
            "You have answered 2 of the 5 questions this test needs before it can be scored.\r\n"
            "Not answered yet: questions 2, 4, 5.");
  Answer({2, 4});
  EXPECT_EQ(NotEnoughAnsweredMessage(set, 5),
            "You have answered 4 of the 5 questions this test needs before it can be scored.\r\n"
            "Not answered yet: question 5.");

  Questions large;
  // Of 25 open questions, the first 20 are named and the other 25 - 20 = 5 are only counted.
  for (int i = 0; i < 25; ++i) large.AddObj("");
  EXPECT_NE(NotEnoughAnsweredMessage(large, 25).find(
                "questions 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
                "19, 20 and 5 more."),
            std::string::npos);
}

TEST_F(NavigationTest, OnlySurveyQuestions) {
  EXPECT_FALSE(OnlySurveyQuestions(set));
  for (const Questions::QuestionPtr& question : set) question->SetSurveyQuestion(1);
  EXPECT_TRUE(OnlySurveyQuestions(set));
  // An empty set does not count as survey-only, so at least one question is needed.
  EXPECT_FALSE(OnlySurveyQuestions(Questions()));
}

}  // namespace
}  // namespace orvane
