/*
 * Checks one question record of a test document and adds each problem to a ProblemList. The record
 * is first split on "|" so its field count and numeric fields can be checked. When the count is
 * right, the client's loader reads the same line, and the loaded question is checked by type: a
 * single-choice question for its options, and typed, check-all and essay questions for their
 * answer key. A picture the question names is checked against the known pictures when a set is
 * given.
 */
#include "core/authoring/QuestionRecordCheck.h"

#include "core/quiz/AnswerKey.h"
#include "core/quiz/Question.h"
#include "core/quiz/TestDocument.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvane {

namespace {

// A numeric field of a record: its 0-based position and what authors call it.
struct NumericField {
  std::size_t position;
  const char* name;
};

// Only these six positions must read as numbers; the five options sit at positions 6 to 10.
constexpr NumericField kNumericFields[] = {
    {2, "correct answer"}, {3, "weight"},       {4, "difficulty"},
    {11, "question type"}, {12, "survey mark"}, {13, "HTML mark"},
};
constexpr std::size_t kFirstOptionField = 6;
constexpr std::size_t kQuestionTypeField = 11;

// An empty id names it "the question"; the id "Q7" gives "question 'Q7'".
std::string QuestionName(const std::string& id) {
  return id.empty() ? std::string("the question") : "question '" + id + "'";
}

bool ReadsAsNumber(const NumericField& field, const std::string& text) {
  // The loader reads the type as the whole part of any number and the rest as 16-bit values.
  return field.position == kQuestionTypeField ? ReadIntegerPart<std::int32_t>(text).has_value()
                                              : ReadRounded<std::int16_t>(text).has_value();
}

// Returns false, which stops every later check, when the record has no bar or a field count other
// than kQuestionFieldCount.
bool CheckFieldCount(const std::vector<std::string>& fields, const std::string& question,
                     std::size_t line, ProblemList& problems) {
  // A single field means the line holds no '|' at all, so the whole line is quoted back.
  if (fields.size() == 1) {
    problems.Error(line, "'" + fields[0] +
                             "' is not a question record (it has no '|'); the client shows it "
                             "as an empty question that cannot be answered");
    return false;
  }
  const std::string counted = question + " has " + std::to_string(fields.size()) +
                              " fields, a question has " + std::to_string(kQuestionFieldCount);
  if (fields.size() != kQuestionFieldCount) {
    // The loader ignores what follows the picture, but a bar too many anywhere else moves the
    // later fields, and the two cannot be told apart.
    const char* why = fields.size() < kQuestionFieldCount ? "a missing '|' moves every later field"
                                                          : "an extra '|' moves every later field";
    problems.Error(line, counted + "; " + why);
    return false;
  }
  return true;
}

// Each bad field gets its own error, and an empty field counts as fine; the result decides whether
// CheckQuestionRecord runs the type checks.
bool CheckNumbers(const std::vector<std::string>& fields, const std::string& question,
                  std::size_t line, ProblemList& problems) {
  bool numbers = true;
  for (const NumericField& field : kNumericFields) {
    const std::string& text = fields[field.position];
    if (text.empty() || ReadsAsNumber(field, text)) continue;
    problems.Error(line, question + ": the " + field.name + " (position " +
                             std::to_string(field.position) + ") is '" + text + "', not a number");
    numbers = false;
  }
  return numbers;
}

void CheckSingleChoice(const std::vector<std::string>& fields, const Question& loaded,
                       const std::string& question, std::size_t line, ProblemList& problems) {
  bool gap = false;
  // Compares each option with the next, positions 6 to 9 against 7 to 10: the options "A", "", "C"
  // set gap at position 7.
  for (std::size_t option = kFirstOptionField; option + 1 < kFirstOptionField + 5; ++option) {
    if (fields[option].empty() && !fields[option + 1].empty()) gap = true;
  }
  if (gap) {
    problems.Warning(line, question +
                               ": an empty option comes before a filled one; the client "
                               "shuffles and shows only the options before the gap");
  }
  // Survey questions have no right answer, so only the gap warning applies to them.
  if (loaded.IsSurveyQuestion()) return;
  if (loaded.NoOfOptions() == 0) {
    problems.Error(line, question +
                             ": a single-choice question without options cannot be "
                             "answered");
  } else if (loaded.CorrectOption().empty()) {
    problems.Error(line, question + ": the correct answer " +
                             std::to_string(loaded.CorrectAnswer()) +
                             " does not point at a filled option (1 to 5)");
  }
}

// A typed answer earns the points of the entry it matches, a check list those of every entry,
// an essay those of its keywords up to the weight: full marks should be within reach.
void CheckFullMarks(const Question& loaded, const std::string& question, std::size_t line,
                    ProblemList& problems) {
  // best starts at 0, so negative entries never bring a typed answer's reach below 0. Example:
  // entries worth 2 and 3 with weight 5 give 3 for a typed answer, which warns, and 5 for the
  // other types, which does not.
  std::int64_t best = 0;
  std::int64_t total = 0;
  for (const AnswerKeyEntry& entry : ParseAnswerKey(loaded.Option1(), loaded.Qtype())) {
    best = std::max(best, entry.points);
    total += entry.points;
  }
  const std::int64_t reachable = loaded.Qtype() == Question::kTypedAnswer ? best : total;
  if (loaded.IsSurveyQuestion() || reachable >= loaded.weight()) return;
  problems.Warning(line, question + ": the best answer earns " + std::to_string(reachable) +
                             " of the question's weight " + std::to_string(loaded.weight()));
}

void CheckAnswerKey(const Question& loaded, const std::string& question, std::size_t line,
                    ProblemList& problems) {
  const std::string& key = loaded.Option1();
  // With an empty key, survey questions pass, an essay warns, and typed and check-all questions
  // fail.
  if (key.empty()) {
    if (loaded.IsSurveyQuestion()) return;
    // An essay may be marked by hand; a typed or check-all answer never scores without one.
    if (loaded.Qtype() == Question::kEssay) {
      problems.Warning(line, question + ": the essay has no keywords, so it always scores 0");
    } else {
      problems.Error(line, question +
                               ": the answer key (option 1) is empty, so no answer "
                               "can be right");
    }
    return;
  }
  const char* form =
      loaded.Qtype() == Question::kCheckAll ? "text;points;True or False" : "text;points";
  // Each <FILL>-separated entry is parsed alone so the error quotes the entry that fails; an entry
  // without ';' is said to have no points.
  for (const std::string& entry : Split(key, "<FILL>")) {
    if (!ParseAnswerKey(entry, loaded.Qtype()).empty()) continue;
    const char* what = entry.find(';') == std::string::npos ? "has no points" : "cannot be read";
    problems.Error(line, question + ": the answer-key entry '" + entry + "' " + what +
                             "; write it as " + form);
  }
  CheckFullMarks(loaded, question, line, problems);
  // Warns only once, for the first filled option from 2 up, and then stops.
  for (int option = 2; option <= Question::kOptionCount; ++option) {
    if (!loaded.OptionByNumber(option).empty()) {
      problems.Warning(line, question + ": option " + std::to_string(option) +
                                 " is ignored; this type keeps its whole answer key in option 1, "
                                 "entries separated by <FILL>");
      return;
    }
  }
}

}  // namespace

void CheckQuestionRecord(std::string_view line, std::size_t lineNumber,
                         const std::set<std::string>* knownPictures, ProblemList& problems) {
  const std::vector<std::string> fields = Split(line, "|");
  const std::string question = QuestionName(fields[0]);
  // A bad field count ends the check, so the loader only sees records with the right number of
  // fields.
  if (!CheckFieldCount(fields, question, lineNumber, problems)) return;
  const bool numbers = CheckNumbers(fields, question, lineNumber, problems);

  // The client's own loader reads the record, so what is checked is what a student gets.
  const RandomSource keepOrder = [] { return 0.0; };
  const LoadedTest test = LoadTestDocument(line, keepOrder);
  // Item(1) is the loaded question; if the loader produced none, nothing more is checked.
  const Questions::QuestionPtr first = test.QuizDat.Item(1);
  if (!first) return;
  const Question& loaded = *first;

  if (loaded.Statement().empty()) {
    problems.Warning(lineNumber, question + " has no question text");
  }
  // When a numeric field failed, the type checks are skipped, but the text and picture checks
  // still run.
  if (numbers) {
    switch (loaded.Qtype()) {
      case Question::kSingleChoice:
        CheckSingleChoice(fields, loaded, question, lineNumber, problems);
        break;
      case Question::kTypedAnswer:
      case Question::kCheckAll:
      case Question::kEssay:
        CheckAnswerKey(loaded, question, lineNumber, problems);
        break;
      // Any type outside the four cases lands here.
      default:
        problems.Error(lineNumber, question + ": there is no question type " +
                                       std::to_string(loaded.Qtype()) +
                                       " (0 single choice, 3 typed answer, 4 check all that "
                                       "apply, 5 essay)");
    }
  }
  // A null knownPictures skips this check, as does a question with no picture.
  if (knownPictures && !loaded.ImageFile().empty() &&
      !knownPictures->contains(loaded.ImageFile())) {
    problems.Error(lineNumber, question + ": the picture '" + loaded.ImageFile() +
                                   "' is not in the database; import it with "
                                   "'orvane-server picture import'");
  }
}

}  // namespace orvane
