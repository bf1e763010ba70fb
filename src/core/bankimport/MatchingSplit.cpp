/*
 * Turns a matching question into one single-choice draft per pair, appended to the bank in pair
 * order. The options are collected first and shared by every part: each distinct answer once, in
 * first-seen order, pairs before distractors. The draft's weight is split evenly among the parts.
 * The question is refused, with a reason on its report, when it has no pairs or more than five
 * distinct answers. Otherwise one change note describes the split.
 */
#include "core/bankimport/MatchingSplit.h"

#include <algorithm>

#include "core/bankimport/MarkupText.h"

namespace orvane {

void AddMatchingQuestions(BankContent& bank, const DraftQuestion& question,
                          const std::vector<MatchingPair>& pairs,
                          const std::vector<std::string>& distractors) {
  ItemReport& report = bank.Report(question.report);
  std::vector<std::string> answers;
  for (const MatchingPair& pair : pairs) {
    // Pairs that share an answer share one option. For example, pairs France→Paris and
    // Texas→Austin with the distractor "Paris" give the options [Paris, Austin].
    if (std::ranges::find(answers, pair.answer) == answers.end()) answers.push_back(pair.answer);
  }
  for (const std::string& distractor : distractors) {
    if (std::ranges::find(answers, distractor) == answers.end()) answers.push_back(distractor);
  }
  if (pairs.empty()) {
    report.notConverted = "the matching question has no pairs";
    return;
  }
  // This is counted after removing duplicates. Six pairs with only three distinct answers are
  // still converted.
  if (answers.size() > 5) {
    report.notConverted = "the matching question offers " + std::to_string(answers.size()) +
                          " answers, and a choice question has at most five";
    return;
  }
  report.Change("the matching question becomes " + std::to_string(pairs.size()) +
                " single-choice questions, one per pair, each worth its share of the points");
  // Each part gets 1/n of the weight. For example, a question of weight 2 with four pairs gives
  // four parts of weight 1/2.
  const Fraction share{1, static_cast<std::int64_t>(pairs.size())};
  for (std::size_t index = 0; index < pairs.size(); ++index) {
    DraftQuestion part = question;
    part.kind = DraftKind::SingleChoice;
    part.title = question.title + " " + std::to_string(index + 1);
    part.weight = question.weight * share;
    part.options = answers;
    // The option number is 1-based. The search always finds the answer, since every pair's answer
    // was added to the list above.
    part.correctOption =
        static_cast<int>(std::ranges::find(answers, pairs[index].answer) - answers.begin() + 1);
    // An HTML statement gets the pair's text escaped into its own paragraph. A plain statement
    // gets it on a new line.
    if (question.statementIsHtml) {
      part.statement = question.statement + "<p>" + PlainTextToHtml(pairs[index].text) + "</p>";
    } else {
      part.statement = question.statement + "\n" + pairs[index].text;
    }
    // The copied draft's entries are cleared, so the part's right answer is given only by
    // correctOption.
    part.entries.clear();
    bank.questions.push_back(std::move(part));
  }
}

}  // namespace orvane
