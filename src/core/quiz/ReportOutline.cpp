/*
 * Turns a scored question set into the structured result report that both the text and the page
 * writers render: a summary and, on request, one entry per question with a heading, lines and a
 * mark. Each entry follows the question's state, whether survey, skipped or answered, and its type
 * picks the verdict line. Every scored question that was not skipped ends with what it earned over
 * its weight.
 */
#include "core/quiz/ReportOutline.h"

#include "core/util/HtmlText.h"

namespace orvane {

namespace {

struct Verdict {
  std::string text;
  ReportMark mark;
};

// The verdict of a keyed question: wrong, partly right or right by what it earned.
Verdict GradedVerdict(std::int64_t earned, std::int64_t weight, std::string_view kind) {
  const std::string start = "You got this " + std::string(kind) + "question ";
  // Zero earned is wrong even for a question that weighs 0; with weight 4, earning 2 is partly
  // right and earning 4 is correct.
  if (earned == 0) return {start + "wrong. ", ReportMark::Wrong};
  if (earned < weight) return {start + "partly right.", ReportMark::PartlyCorrect};
  return {start + "correct!", ReportMark::Correct};
}

ReportEntry OutlineQuestion(Question& question) {
  ReportEntry entry;
  // An HTML page reads as its text; its markup means nothing to the reader of a report.
  const std::string statement =
      question.DispInHTML() == 1 ? HtmlToPlainText(question.Statement()) : question.Statement();
  entry.heading = "Question " + std::to_string(question.numb()) + ": " + statement;
  // Survey questions get one line and keep the None mark, with no response and no weighing.
  if (question.IsSurveyQuestion()) {
    entry.lines.push_back("This is a survey question and is not scored.");
    return entry;
  }
  if (question.Skipped()) {
    entry.lines.push_back("You skipped this question.");
    entry.mark = ReportMark::Wrong;
    return entry;
  }
  entry.lines.push_back("Your response: " + question.CurrentOption());

  // What the question added to the score: an unanswered one earned nothing.
  const std::int64_t earned = question.EarnedWeight();
  const std::int64_t weight = question.weight();
  switch (question.Qtype()) {
    case Question::kSingleChoice: {
      // An unanswered single-choice question counts as wrong whatever IsCorrect reports.
      const bool correct = question.IsAnswered() && question.IsCorrect();
      entry.lines.push_back(correct ? std::string("You got this question correct!")
                                    : "You got this question wrong. The correct answer is: " +
                                          question.CorrectOption());
      entry.mark = correct ? ReportMark::Correct : ReportMark::Wrong;
      break;
    }
    case Question::kTypedAnswer:
    case Question::kCheckAll:
    case Question::kEssay: {
      Verdict verdict =
          GradedVerdict(earned, weight, question.Qtype() == Question::kEssay ? "Essay " : "");
      entry.lines.push_back(std::move(verdict.text));
      entry.mark = verdict.mark;
      break;
    }
    // Other types get no verdict line and keep the None mark, but still show their weighing.
    default:
      break;
  }
  entry.lines.push_back("Weighing: " + std::to_string(earned) + "/" + std::to_string(weight));
  return entry;
}

}  // namespace

ReportOutline OutlineReport(std::string_view summary, const Questions& quizDat, bool rType) {
  ReportOutline outline{std::string(summary), {}};
  if (!rType) return outline;
  for (const Questions::QuestionPtr& question : quizDat) {
    outline.entries.push_back(OutlineQuestion(*question));
  }
  return outline;
}

}  // namespace orvane
