/*
 * Checks OutlineReport, which turns a question set into a summary plus one entry per question,
 * each with a heading, a verdict mark and its text lines. With the list flag off only the summary
 * is kept. With the flag on, each entry's mark and last line are checked together, so the mark and
 * the wording are shown to agree.
 */
#include "core/quiz/ReportOutline.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

TEST(ReportOutlineTest, WithoutTheQuestionListThereAreNoEntries) {
  Questions set;
  set.AddObj("")->SetStatement("ignored");
  const ReportOutline outline = OutlineReport("Summary", set, false);
  EXPECT_EQ(outline.summary, "Summary");
  EXPECT_TRUE(outline.entries.empty());
}

// The mark beside each question follows the same verdict as its text.
TEST(ReportOutlineTest, EachQuestionIsMarkedByItsVerdict) {
  struct Row {
    const char* name;
    std::function<void(Question&)> setUp;
    ReportMark mark;
    const char* lastLine;
  };
  // Builds a two-option single-choice question with option 1 correct and the given option chosen;
  // 0 leaves it unanswered, which is marked wrong rather than left without a mark.
  const auto singleChoice = [](int answer) {
    return [answer](Question& question) {
      question.SetQtype(Question::kSingleChoice);
      question.SetOption1("Paris");
      question.SetOption2("Rome");
      question.SetCorrectAnswer(1);
      question.SetCurrentAnswer(answer);
    };
  };
  // Keyed answers against a weight of 2: "half" earns 1 and "full" earns 2, so the weighing line
  // shows what the typed text earned and the mark follows from it.
  const auto typed = [](std::int32_t qtype, const char* answer) {
    return [qtype, answer](Question& question) {
      question.SetQtype(qtype);
      question.SetWeight(2);
      question.SetOption1("half;1<FILL>full;2");
      question.SetCurrentAnswer2(answer);
    };
  };
  // A skipped survey question gets no mark, while a skipped ordinary one is wrong; qtype 8 gets no
  // mark yet still ends with a weighing line.
  const std::vector<Row> rows = {
      {"single right", singleChoice(1), ReportMark::Correct, "Weighing: 1/1"},
      {"single wrong", singleChoice(2), ReportMark::Wrong, "Weighing: 0/1"},
      {"single unanswered", singleChoice(0), ReportMark::Wrong, "Weighing: 0/1"},
      {"typed nothing", typed(Question::kTypedAnswer, "none"), ReportMark::Wrong, "Weighing: 0/2"},
      {"typed half", typed(Question::kTypedAnswer, "half"), ReportMark::PartlyCorrect,
       "Weighing: 1/2"},
      {"essay full", typed(Question::kEssay, "full"), ReportMark::Correct, "Weighing: 2/2"},
      {"skipped", [](Question& q) { q.SetSkipped(true); }, ReportMark::Wrong,
       "You skipped this question."},
      {"skipped survey",
       [](Question& q) {
         q.SetSurveyQuestion(1);
         q.SetSkipped(true);
       },
       ReportMark::None, "This is a survey question and is not scored."},
      {"a kind without a verdict", [](Question& q) { q.SetQtype(8); }, ReportMark::None,
       "Weighing: 0/1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh set for each row keeps the single question numbered 1, so every heading reads
    // "Question 1".
    Questions set;
    Questions::QuestionPtr question = set.AddObj("");
    question->SetStatement("Q?");
    row.setUp(*question);
    const ReportOutline outline = OutlineReport("", set, true);
    ASSERT_EQ(outline.entries.size(), 1u);
    EXPECT_EQ(outline.entries[0].heading, "Question 1: Q?");
    EXPECT_EQ(outline.entries[0].mark, row.mark);
    ASSERT_FALSE(outline.entries[0].lines.empty());
    EXPECT_EQ(outline.entries[0].lines.back(), row.lastLine);
  }
}

}  // namespace
}  // namespace orvane
