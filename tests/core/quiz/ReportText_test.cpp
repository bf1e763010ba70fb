/*
 * Checks GenerateReportText, the plain-text report. It writes the summary and a blank line, then
 * for each question a numbered heading, the response, a verdict and a weighing line, closing each
 * block with a blank line and using CRLF throughout. The keyed rows show the verdict is chosen
 * from the points the answer earned against the weight, not from whether any answer was given.
 */
#include "core/quiz/ReportText.h"

#include <gtest/gtest.h>

#include "ReportQuestions.h"

namespace orvane {
namespace {

class ReportTextTest : public ReportQuestions {};

TEST_F(ReportTextTest, WithoutTheQuestionListOnlyTheSummaryShows) {
  AddQuestion(0, "ignored");
  // With the list off the output is the summary plus one empty line, even when the set holds
  // questions.
  EXPECT_EQ(GenerateReportText("Summary", set, false), "Summary\r\n\r\n");
}

TEST_F(ReportTextTest, ListsEveryQuestionWithItsVerdict) {
  Questions::QuestionPtr single = AddQuestion(Question::kSingleChoice, "Capital?");
  single->SetOption1("Paris");
  single->SetOption2("Rome");
  single->SetCorrectAnswer(1);
  single->SetCurrentAnswer(2);

  Questions::QuestionPtr survey = AddQuestion(Question::kSingleChoice, "Liked it?");
  survey->SetSurveyQuestion(1);
  // Survey and skipped questions stop after one explanatory line, with no response or weighing
  // line.
  survey->SetSkipped(true);  // a survey question reports as such, skipped or not

  Questions::QuestionPtr skipped = AddQuestion(Question::kSingleChoice, "Skipped one");
  skipped->SetSkipped(true);

  Questions::QuestionPtr essay = AddQuestion(Question::kEssay, "Explain");
  essay->SetWeight(2);
  essay->SetOption1("cell;1<FILL>wall;1");
  essay->SetCurrentAnswer2("the cell");

  // Qtype 8 has no verdict line, yet its weighing still compares the current answer with the
  // correct one and gives 1/1.
  Questions::QuestionPtr unknown = AddQuestion(8, "Odd");
  unknown->SetCorrectAnswer(1);
  unknown->SetCurrentAnswer(1);

  // With DispInHTML set, the heading shows the statement as text: tags go, the entity is decoded,
  // and the heading and paragraph contents are joined by a space.
  Questions::QuestionPtr page =
      AddQuestion(Question::kSingleChoice, "<html><body><h1>Read</h1><p>this &amp; that</p>");
  page->SetDispInHTML(1);
  page->SetOption1("Yes");
  page->SetCorrectAnswer(1);
  page->SetCurrentAnswer(1);

  // A wrong single-choice verdict names the correct option's text after the colon.
  EXPECT_EQ(GenerateReportText("Sum", set, true),
            "Sum\r\n\r\n"
            "Question 1: Capital?\r\n"
            "Your response: Rome\r\n"
            "You got this question wrong. The correct answer is: Paris\r\n"
            "Weighing: 0/1\r\n\r\n"
            "Question 2: Liked it?\r\n"
            "This is a survey question and is not scored.\r\n\r\n"
            "Question 3: Skipped one\r\n"
            "You skipped this question.\r\n\r\n"
            "Question 4: Explain\r\n"
            "Your response: the cell\r\n"
            "You got this Essay question partly right.\r\n"
            "Weighing: 1/2\r\n\r\n"
            "Question 5: Odd\r\n"
            "Your response: \r\n"  // option 1 is empty
            "Weighing: 1/1\r\n\r\n"
            "Question 6: Read this & that\r\n"  // an HTML page reads as its text
            "Your response: Yes\r\n"
            "You got this question correct!\r\n"
            "Weighing: 1/1\r\n\r\n");
}

TEST_F(ReportTextTest, KeyedVerdictsFollowWhatTheAnswerEarned) {
  struct Row {
    std::int32_t qtype;
    const char* answer;
    const char* verdict;
    const char* weighing;
  };
  // Wrong verdicts end in a space. The check-all option x is worth 3 against a weight of 2, so an
  // answer earns 2 because points are capped at the weight, while an empty answer leaves the
  // question unanswered at 0. An essay containing both keywords earns 1 + 2 = 3, likewise capped
  // to 2/2.
  const Row rows[] = {
      {Question::kTypedAnswer, "none", "You got this question wrong. ", "Weighing: 0/2"},
      {Question::kTypedAnswer, "half", "You got this question partly right.", "Weighing: 1/2"},
      {Question::kTypedAnswer, "full", "You got this question correct!", "Weighing: 2/2"},
      {Question::kCheckAll, "", "You got this question wrong. ", "Weighing: 0/2"},    // unanswered
      {Question::kCheckAll, "y", "You got this question correct!", "Weighing: 2/2"},  // capped
      {Question::kEssay, "nothing", "You got this Essay question wrong. ", "Weighing: 0/2"},
      {Question::kEssay, "full half", "You got this Essay question correct!", "Weighing: 2/2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    Questions single;
    Questions::QuestionPtr question = single.AddObj("");
    question->SetQtype(row.qtype);
    question->SetWeight(2);
    // Check-all rows need an option list in their own three-field form; the other rows share two
    // keywords worth 1 and 2.
    question->SetOption1(row.qtype == Question::kCheckAll ? "x;3;False" : "half;1<FILL>full;2");
    question->SetCurrentAnswer2(row.answer);
    const std::string report = GenerateReportText("", single, true);
    // The verdict must sit directly between the response line and the weighing line.
    EXPECT_NE(report.find(std::string("\r\n") + row.verdict + "\r\n" + row.weighing + "\r\n"),
              std::string::npos)
        << report;
  }
}

}  // namespace
}  // namespace orvane
