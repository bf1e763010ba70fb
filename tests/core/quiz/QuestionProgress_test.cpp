/*
 * Tests QuestionProgress, which describes the displayed question as a position parameter and a
 * data string of seven pipe-separated fields. FromQuestion builds it from a Question, and Parse
 * reads a parameter and data pair back, returning nothing when the pair is malformed.
 */
#include "core/quiz/QuestionProgress.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(QuestionProgressTest, DescribesTheDisplayedQuestionWithEscapedTexts) {
  Question question;
  question.SetStatement("Pick (a|b)");
  question.SetOption1("a, really");
  question.SetOption2("b");
  question.SetCorrectAnswer(1);
  question.SetCurrentAnswer(1);
  question.SetWeight(2);
  question.SetUniqID("q7");
  question.SetSkipped(true);
  const QuestionProgress progress = QuestionProgress::FromQuestion(question, 4);
  EXPECT_EQ(progress.Param(), "4");
  // The fields are: statement, chosen option text, correct flag, earned/weight, UniqID, survey
  // flag and skipped flag. The parentheses, the pipe and the comma in the texts become percent
  // codes so the fields stay separable.
  EXPECT_EQ(progress.Data(), "Pick %61a%64b%60|a%70 really|True|2/2|q7|0|True");
}

TEST(QuestionProgressTest, TypedAnswersReportWhatTheyEarn) {
  Question question;
  question.SetQtype(Question::kTypedAnswer);
  question.SetOption1("Paris;1");
  question.SetCurrentAnswer2("Rome");
  question.SetSurveyQuestion(0);
  // An empty UniqID leaves an empty field. The typed answer is compared with the key without
  // regard to case, so "paris" earns 1/1 while "Rome" earns 0/1.
  EXPECT_EQ(QuestionProgress::FromQuestion(question, 1).Data(), "|Rome|False|0/1||0|False");
  question.SetCurrentAnswer2("paris");
  EXPECT_EQ(QuestionProgress::FromQuestion(question, 1).Data(), "|paris|True|1/1||0|False");
}

TEST(QuestionProgressTest, ParseReadsBackWhatDataWrites) {
  QuestionProgress progress;
  progress.position = 2;
  progress.statement = "Line one\r\nLine | two";
  progress.answer = "50%; yes";
  progress.correct = true;
  progress.correctWeight = -1;
  progress.weight = 3;
  progress.uniqID = "Q#4";
  progress.surveyQuestion = 1;
  progress.skipped = false;
  // The round trip must survive CR LF, a pipe, a percent sign and a semicolon in the texts, as
  // well as a negative earned weight.
  EXPECT_EQ(QuestionProgress::Parse(progress.Param(), progress.Data()), progress);
}

TEST(QuestionProgressTest, MalformedMessagesAreRejected) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "s|a|True|1/1|q|0|False"},  {"x", "s|a|True|1/1|q|0|False"},
      {"1", "s|a|True|1/1|q|0"},       {"1", "s|a|True|1/1|q|0|False|extra"},
      {"1", "s|a|yes|1/1|q|0|False"},  {"1", "s|a|True|1|q|0|False"},
      {"1", "s|a|True|1/x|q|0|False"}, {"1", "s|a|True|1/1|q|one|False"},
      {"1", "s|a|True|1/1|q|0|false"}, {"1", ""},
  };
  for (const auto& [param, data] : rows) {
    // The rows reject: an empty or non-numeric position; six or eight fields; flags other than
    // exactly "True" or "False"; points without a slash or with a non-number; a non-numeric survey
    // field; and empty data.
    EXPECT_FALSE(QuestionProgress::Parse(param, data).has_value()) << param << " " << data;
  }
}

}  // namespace
}  // namespace orvane
