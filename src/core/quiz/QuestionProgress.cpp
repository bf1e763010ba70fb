/*
 * Builds, writes and reads the "Question#" progress record. FromQuestion snapshots a question,
 * Data joins the seven fields with "|", and Parse splits and checks them, unescaping the two texts
 * that Data escaped. Parse accepts only the words and decimal numbers that Data writes.
 */
#include "core/quiz/QuestionProgress.h"

#include "core/quiz/DecimalText.h"
#include "core/util/ScriptEscaping.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <vector>

namespace orvane {

namespace {

constexpr std::size_t kFieldCount = 7;

// The answer and survey fields are written by this system only as "True"/"False" and numbers.
std::optional<bool> ReadWord(std::string_view text) {
  if (text == "True") return true;
  if (text == "False") return false;
  return std::nullopt;
}

}  // namespace

// The question is non-const because IsCorrect and CorrectWeight store AnswerPoints on it.
QuestionProgress QuestionProgress::FromQuestion(Question& question, long long curQuestion) {
  QuestionProgress progress;
  progress.position = curQuestion;
  progress.statement = question.Statement();
  progress.answer = question.CurrentOption();
  progress.correct = question.IsCorrect();
  progress.correctWeight = question.CorrectWeight();
  progress.weight = question.weight();
  progress.uniqID = question.UniqID();
  progress.surveyQuestion = question.SurveyQuestion();
  progress.skipped = question.Skipped();
  return progress;
}

std::string QuestionProgress::Param() const {
  return std::to_string(position);
}

std::string QuestionProgress::Data() const {
  // Only the statement and answer are escaped; the UniqID goes out as it is, and Parse takes it
  // back unchanged.
  return EscapeScriptText(statement) + "|" + EscapeScriptText(answer) + "|" + TruthText(correct) +
         "|" + std::to_string(correctWeight) + "/" + std::to_string(weight) + "|" + uniqID + "|" +
         std::to_string(surveyQuestion) + "|" + TruthText(skipped);
}

std::optional<QuestionProgress> QuestionProgress::Parse(std::string_view param,
                                                        std::string_view data) {
  const std::optional<long long> position = ReadDecimal(param);
  const std::vector<std::string> fields = Split(data, "|");
  // The count is checked before any field is indexed, so fields[6] below always exists.
  if (!position || fields.size() != kFieldCount) return std::nullopt;

  const std::string& earned = fields[3];
  // The earned field splits at its first "/", e.g. "3/5" gives correctWeight 3 and weight 5; a
  // field with no slash rejects the record.
  const std::size_t slash = earned.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::optional<long long> correctWeight = ReadDecimal(earned.substr(0, slash));
  const std::optional<long long> weight = ReadDecimal(earned.substr(slash + 1));
  const std::optional<bool> correct = ReadWord(fields[2]);
  const std::optional<long long> survey = ReadDecimal(fields[5]);
  const std::optional<bool> skipped = ReadWord(fields[6]);
  // One unreadable field rejects the whole record instead of leaving a default in it.
  if (!correctWeight || !weight || !correct || !survey || !skipped) return std::nullopt;

  QuestionProgress progress;
  progress.position = *position;
  progress.statement = UnescapeScriptText(fields[0]);
  progress.answer = UnescapeScriptText(fields[1]);
  progress.correct = *correct;
  progress.correctWeight = *correctWeight;
  progress.weight = *weight;
  progress.uniqID = fields[4];
  progress.surveyQuestion = *survey;
  progress.skipped = *skipped;
  return progress;
}

}  // namespace orvane
