/*
 * Checks GenerateReportPage, the HTML form of the report. It writes the summary in bold, then for
 * each question a bold heading behind a coloured tick, cross or half mark, and one paragraph per
 * text line. The expected pages are built from the same paragraph wrapper and mark spans defined
 * here, so a change to that markup must be made in both places.
 */
#include "core/quiz/ReportPage.h"

#include <gtest/gtest.h>

#include "ReportQuestions.h"

#include <string>

namespace orvane {
namespace {

// Every paragraph keeps its whitespace as written; the three spans are the marks for correct,
// wrong and partly correct, and each ends in a space before the heading.
constexpr const char* kP = "<p style=\"white-space:pre-wrap\">";
constexpr const char* kTick = "<span style=\"color:#1a7f37\">&#10003;</span> ";
constexpr const char* kCross = "<span style=\"color:#c62828\">&#10007;</span> ";
constexpr const char* kHalf = "<span style=\"color:#b26a00\">&#9680;</span> ";

std::string Paragraph(const std::string& html) {
  return kP + html + "</p>";
}

class ReportPageTest : public ReportQuestions {};

TEST_F(ReportPageTest, WithoutTheQuestionListOnlyTheSummaryShows) {
  AddQuestion(Question::kSingleChoice, "ignored");
  // The CRLF inside the summary becomes <br/>; without the list the summary paragraph ends in two
  // breaks.
  EXPECT_EQ(
      GenerateReportPage("Score: 1\r\nGrade: A", set, false),
      "<html><body>" + Paragraph("<b>Score: 1<br/>Grade: A</b><br/><br/>") + "</body></html>");
}

TEST_F(ReportPageTest, EveryQuestionIsAParagraphGroupBehindItsMark) {
  Questions::QuestionPtr right = AddQuestion(Question::kSingleChoice, "Capital?");
  right->SetOption1("Paris");
  right->SetCorrectAnswer(1);
  right->SetCurrentAnswer(1);
  Questions::QuestionPtr skipped = AddQuestion(Question::kSingleChoice, "Skipped one");
  skipped->SetSkipped(true);
  Questions::QuestionPtr partly = AddQuestion(Question::kEssay, "Explain");
  partly->SetWeight(2);
  partly->SetOption1("cell;1<FILL>wall;1");
  partly->SetCurrentAnswer2("the cell");
  Questions::QuestionPtr survey = AddQuestion(Question::kSingleChoice, "Liked it?");
  survey->SetSurveyQuestion(1);

  // The right answer gets a tick and the skipped question a cross. The essay matching one of two
  // keywords gets the half mark at 1/2, and the survey question gets no mark at all. Each
  // question's last paragraph ends in one <br/>, and the report's final paragraph ends in two.
  EXPECT_EQ(GenerateReportPage("Sum", set, true),
            "<html><body>" + Paragraph("<b>Sum</b><br/>") +
                Paragraph(std::string(kTick) + "<b>Question 1: Capital?</b>") +
                Paragraph("Your response: Paris") + Paragraph("You got this question correct!") +
                Paragraph("Weighing: 1/1<br/>") +
                Paragraph(std::string(kCross) + "<b>Question 2: Skipped one</b>") +
                Paragraph("You skipped this question.<br/>") +
                Paragraph(std::string(kHalf) + "<b>Question 3: Explain</b>") +
                Paragraph("Your response: the cell") +
                Paragraph("You got this Essay question partly right.") +
                Paragraph("Weighing: 1/2<br/>") + Paragraph("<b>Question 4: Liked it?</b>") +
                // The last line end of the report is the second break.
                Paragraph("This is a survey question and is not scored.<br/><br/>") +
                "</body></html>");
}

// Statements, answers and the summary are the authors' and the students' texts: none of them may
// add markup to the page.
TEST_F(ReportPageTest, TextsAreEscaped) {
  // The statement holds every character that must be escaped, plus both a CRLF and a bare LF; each
  // line end becomes <br/>.
  Questions::QuestionPtr question =
      AddQuestion(Question::kTypedAnswer, "Is 2 < 3 & \"4 > 1\"?\r\nSay 'yes'\nor no");
  question->SetOption1("yes;1");
  question->SetCurrentAnswer2("<script>alert(1)</script>");
  const std::string page = GenerateReportPage("<i>Sum</i>", set, true);
  EXPECT_NE(page.find("<b>&lt;i&gt;Sum&lt;/i&gt;</b>"), std::string::npos) << page;
  EXPECT_NE(page.find("<b>Question 1: Is 2 &lt; 3 &amp; &quot;4 &gt; 1&quot;?<br/>Say "
                      "&#39;yes&#39;<br/>or no</b>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Your response: &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos)
      << page;
  // Neither the answer's script tag nor the summary's italic tag appears unescaped anywhere in the
  // page.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
}

TEST_F(ReportPageTest, BytesOfTheWireCharacterSetPassUnchanged) {
  // \xE9 is a single byte outside ASCII; the page copies it as it is instead of turning it into an
  // entity.
  AddQuestion(Question::kSingleChoice, "Caf\xE9")->SetSkipped(true);
  EXPECT_NE(GenerateReportPage("", set, true).find("Question 1: Caf\xE9</b>"), std::string::npos);
}

}  // namespace
}  // namespace orvane
