/*
 * Checks SessionRecording, which keeps a session's current question, its variables and one answer
 * line per question, and reports with a bool whether each change was kept. The tests cover
 * replacing lines in place, how questions and variables are matched, the kMaxVariables,
 * kMaxAnswers and kMaxTextLength bounds, and going on from saved SessionData.
 */
#include "core/quiz/SessionRecording.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SessionRecordingTest, RecordProgressKeepsOneLinePerQuestion) {
  SessionRecording session;
  QuestionProgress progress;
  progress.position = 1;
  progress.uniqID = "q1";
  progress.answer = "first";
  session.RecordProgress(progress);
  // Recording the same UniqID again replaces its line, so the line ends with answer "second" and
  // skipped set instead of a second line appearing.
  progress.answer = "second";
  progress.skipped = true;
  session.RecordProgress(progress);
  // A UniqID made of digits would be looked up as a position key, so the position names it.
  QuestionProgress digits;
  digits.position = 2;
  digits.uniqID = "17";
  digits.answer = "x";
  session.RecordProgress(digits);
  // curQuestion follows the last recorded question and, like the third field of each line, uses
  // the position "2" for the digit-only UniqID.
  EXPECT_EQ(session.Data().curQuestion, "2");
  EXPECT_EQ(session.Data().answers,
            (std::vector<SessionAnswer>{{"q1", "second", "q1", true}, {"17", "x", "2", false}}));
  session.RecordProgress(progress);
  EXPECT_EQ(session.Data().curQuestion, "q1");
  EXPECT_EQ(session.Data().answers.size(), 2u);
}

TEST(SessionRecordingTest, SetVariableReplacesInPlaceOrAppends) {
  SessionRecording session;
  session.SetVariable("a", "1");
  session.SetVariable("b", "2");
  // Names match without regard to case, so "A" overwrites the value in a's slot, and the first
  // spelling of the name is kept.
  session.SetVariable("A", "3");
  EXPECT_EQ(session.Data().variables, (std::vector<SessionVariable>{{"a", "3"}, {"b", "2"}}));
}

TEST(SessionRecordingTest, ReportsPastTheBoundsAreDroppedAndTheRestKept) {
  SessionRecording session;
  for (std::size_t i = 0; i < SessionRecording::kMaxVariables; ++i) {
    ASSERT_TRUE(session.SetVariable("v" + std::to_string(i), "x"));
  }
  EXPECT_FALSE(session.SetVariable("one-more", "x"));
  EXPECT_TRUE(session.SetVariable("V7", "changed")) << "a known name is still replaced";
  EXPECT_EQ(session.Data().variables[7].value, "changed");
  // A value one character over kMaxTextLength is refused even for a known name, and the old value
  // stays.
  EXPECT_FALSE(session.SetVariable("v1", std::string(SessionRecording::kMaxTextLength + 1, 'x')));
  EXPECT_EQ(session.Data().variables[1].value, "x");

  QuestionProgress progress;
  progress.uniqID = "q";
  for (std::size_t i = 0; i < SessionRecording::kMaxAnswers; ++i) {
    progress.uniqID = "q" + std::to_string(i);
    ASSERT_TRUE(session.RecordProgress(progress));
  }
  progress.uniqID = "another";
  EXPECT_FALSE(session.RecordProgress(progress));
  EXPECT_EQ(session.Data().answers.size(), SessionRecording::kMaxAnswers);
  EXPECT_FALSE(session.SetOrder(std::string(SessionRecording::kMaxTextLength + 1, ',')));
}

TEST(SessionRecordingTest, GoesOnFromASavedSessionWithItsEntriesFoundByName) {
  SessionData saved;
  saved.curQuestion = "q2";
  saved.variables = {{"Score", "1"}};
  saved.answers = {{"q1", "a", "q1", false}};
  // The saved data is taken as it stands, and later calls find its entries by name, so "score"
  // updates "Score" and q1's line is replaced.
  SessionRecording session(saved);
  EXPECT_EQ(session.Data(), saved);
  session.SetVariable("score", "2");
  QuestionProgress progress;
  progress.uniqID = "q1";
  progress.answer = "b";
  session.RecordProgress(progress);
  EXPECT_EQ(session.Data().variables, (std::vector<SessionVariable>{{"Score", "2"}}));
  EXPECT_EQ(session.Data().answers, (std::vector<SessionAnswer>{{"q1", "b", "q1", false}}));
}

}  // namespace
}  // namespace orvane
