#include "core/quiz/ReportText.h"

#include "core/util/HtmlText.h"

namespace orvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The verdict line of a keyed question: wrong, partly right or right by what it earned.
std::string GradedVerdict(std::int64_t earned, std::int64_t weight, std::string_view kind) {
  if (earned == 0) return "You got this " + std::string(kind) + "question wrong. ";
  if (earned < weight) return "You got this " + std::string(kind) + "question partially right.";
  return "You got this " + std::string(kind) + "question correct!";
}

void AppendQuestion(Question& question, std::string& report) {
  // An HTML page reads as its text; its markup means nothing to the reader of a report.
  const std::string statement =
      question.DispInHTML() == 1 ? HtmlToPlainText(question.Statement()) : question.Statement();
  report += "Question " + std::to_string(question.numb()) + ": " + statement;
  report += kLineEnd;
  if (question.IsSurveyQuestion()) {
    report += "This is a survey question and is not scored.";
    report += kLineEnd;
    return;
  }
  if (question.Skipped()) {
    report += "You skipped this question.";
    report += kLineEnd;
    return;
  }
  report += "Your response: " + question.CurrentOption();
  report += kLineEnd;

  // What the question added to the score: an unanswered one earned nothing.
  const std::int64_t earned = question.EarnedWeight();
  const std::int64_t weight = question.weight();
  switch (question.Qtype()) {
    case Question::kSingleChoice:
      report +=
          question.IsAnswered() && question.IsCorrect()
              ? std::string("You got this question correct!")
              : "You got this question wrong. The correct answer is: " + question.CorrectOption();
      report += kLineEnd;
      break;
    case Question::kTypedAnswer:
    case Question::kCheckAll:
      report += GradedVerdict(earned, weight, "");
      report += kLineEnd;
      break;
    case Question::kEssay:
      report += GradedVerdict(earned, weight, "Essay ");
      report += kLineEnd;
      break;
    default:
      break;
  }
  report += "Weighing: " + std::to_string(earned) + "/" + std::to_string(weight);
  report += kLineEnd;
}

}  // namespace

std::string GenerateReportText(std::string_view summary, const Questions& quizDat, bool rType) {
  std::string report(summary);
  report += kLineEnd;
  report += kLineEnd;
  if (!rType) return report;
  for (const Questions::QuestionPtr& question : quizDat) {
    AppendQuestion(*question, report);
    report += kLineEnd;
  }
  return report;
}

}  // namespace orvane
