/*
 * Checks the fixed wording the quiz shows by comparing exact text. It covers the feedback after an
 * answer, the frame and button captions, the error for an unknown question type and the prompt
 * before closing a test.
 */
#include "core/quiz/QuizTexts.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(QuizTextsTest, FeedbackNamesTheCorrectOptionOfSingleChoiceOnly) {
  Question single;
  single.SetOption1("Paris");
  single.SetOption2("Rome");
  single.SetCorrectAnswer(1);
  single.SetCurrentAnswer(2);
  // Only a wrong single-choice answer gets a named option: the text of option 1, the correct
  // answer, follows the colon.
  EXPECT_EQ(AnswerFeedback(single), "Incorrect. The correct answer is: Paris");
  single.SetCurrentAnswer(1);
  EXPECT_EQ(AnswerFeedback(single), "Correct!");

  Question typed;
  typed.SetQtype(Question::kTypedAnswer);
  typed.SetOption1("Paris;1");
  typed.SetCurrentAnswer2("Rome");
  // A typed-answer question names no option, so the text after the colon stays empty even though
  // option 1 holds a keyed answer.
  EXPECT_EQ(AnswerFeedback(typed), "Incorrect. The correct answer is: ");
}

TEST(QuizTextsTest, CaptionsFollowThePosition) {
  EXPECT_EQ(QuestionFrameCaption(2, 5), "Question: 2 of 5");
  // On the last question, with the flag set, the button scores the test; before the last question
  // the same flag gives the shorter score caption, and without the flag the button moves on.
  EXPECT_EQ(NextButtonCaption(5, 5, true), "S&core Test");
  EXPECT_EQ(NextButtonCaption(4, 5, true), "S&core >>");
  EXPECT_EQ(NextButtonCaption(4, 5, false), "&Next >>");
  EXPECT_EQ(QuestionTypeError(8), "Question Type Error: Question type 8 isn't recognized");
}

TEST(QuizTextsTest, TheCloseBoxSaysWhatClosingDiscards) {
  // With zero answered the prompt only says nothing is scored; one answer takes the singular
  // wording and more take the plural.
  EXPECT_EQ(CloseTestQuestion(0, 4), "Close the test? Nothing is scored.");
  EXPECT_EQ(CloseTestQuestion(1, 4),
            "Close the test? Your answer to 1 of 4 questions is discarded and nothing is scored.");
  EXPECT_EQ(
      CloseTestQuestion(3, 4),
      "Close the test? Your answers to 3 of 4 questions are discarded and nothing is scored.");
}

}  // namespace
}  // namespace orvane
