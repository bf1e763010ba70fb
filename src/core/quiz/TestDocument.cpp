#include "core/quiz/TestDocument.h"

#include "core/quiz/DocumentMarkers.h"
#include "core/quiz/QuestionOrder.h"
#include "core/util/ScriptEscaping.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace orvane {

namespace {

// Positions of the fields of a question record.
enum RecordField : std::size_t {
  kUniqId = 0,
  kStatement = 1,
  kCorrectAnswer = 2,
  kWeight = 3,
  kDifficulty = 4,
  kCustom1 = 5,
  kOption1 = 6,
  kQtype = 11,
  kSurvey = 12,
  kDispInHtml = 13,
  kImageFile = 14,
};

// A 16-bit field is rounded; a text that is no number or does not fit keeps the default.
void ReadShort(const std::string& field, void (Question::*setter)(std::int16_t),
               Question& question) {
  if (const std::optional<std::int16_t> value = ReadRounded<std::int16_t>(field)) {
    (question.*setter)(*value);
  }
}

void AssignRecord(const std::vector<std::string>& fields, Question& question) {
  const auto field = [&fields](std::size_t position) -> const std::string* {
    return position < fields.size() && !fields[position].empty() ? &fields[position] : nullptr;
  };
  if (const std::string* text = field(kUniqId)) question.SetUniqID(*text);
  if (const std::string* text = field(kStatement)) question.SetStatement(*text);
  if (const std::string* text = field(kCorrectAnswer)) {
    ReadShort(*text, &Question::SetCorrectAnswer, question);
  }
  if (const std::string* text = field(kWeight)) ReadShort(*text, &Question::SetWeight, question);
  if (const std::string* text = field(kDifficulty)) {
    ReadShort(*text, &Question::SetDifficulty, question);
  }
  if (const std::string* text = field(kCustom1)) question.SetCustom1(*text);
  for (int option = 1; option <= Question::kOptionCount; ++option) {
    if (const std::string* text = field(kOption1 + static_cast<std::size_t>(option) - 1)) {
      question.SetOption(option, *text);
    }
  }
  if (const std::string* text = field(kQtype)) {
    if (const std::optional<std::int32_t> value = ReadIntegerPart<std::int32_t>(*text)) {
      question.SetQtype(*value);
    }
  }
  if (const std::string* text = field(kSurvey)) {
    ReadShort(*text, &Question::SetSurveyQuestion, question);
  }
  if (const std::string* text = field(kDispInHtml)) {
    ReadShort(*text, &Question::SetDispInHTML, question);
  }
  if (const std::string* text = field(kImageFile)) question.SetImageFile(*text);
}

void UnescapeTexts(Question& question) {
  question.SetStatement(UnescapeScriptText(question.Statement()));
  for (int option = 1; option <= Question::kOptionCount; ++option) {
    question.SetOption(option, UnescapeScriptText(question.OptionByNumber(option)));
  }
  question.SetCustom1(UnescapeScriptText(question.Custom1()));
}

/// The order string reduced to the loaded questions: those it names, each once, in its order,
/// then those it does not name, in document order.
std::string LoadedOrder(const Questions& questions, const std::unordered_set<std::string>& ids) {
  std::vector<std::string> order;
  std::unordered_set<std::string> placed;
  for (const std::string& id : SplitQuestionOrder(questions.QuestionOrder())) {
    if (ids.contains(id) && placed.insert(id).second) order.push_back(id);
  }
  for (const Questions::QuestionPtr& question : questions) {
    if (placed.insert(question->UniqID()).second) order.push_back(question->UniqID());
  }
  return JoinQuestionOrder(order);
}

}  // namespace

LoadedTest LoadTestDocument(std::string_view document, const RandomSource& random) {
  LoadedTest test;
  std::vector<std::vector<std::string>> records;
  std::unordered_set<std::string> documentIds;

  for (const std::string& line : Split(document, "\r\n")) {
    if (line.empty()) continue;
    std::vector<std::string> fields = Split(line, "|");
    const std::string& marker = fields[0];
    if (marker == kHeaderMarker) {
      PhraseHeader(test.settings, line);
      if (test.settings.TimeLimit > 0) test.timeLimitPrompts.push_back(test.settings.TimeLimit);
      if (!test.settings.AllowPrevious) test.hidePrevious = true;
      if (test.settings.AllowSessions) test.showSaveSession = true;
    } else if (marker == kTriggerMarker) {
      test.TriggerData.push_back(line);
    } else if (marker == kVariablesMarker) {
      test.variableLines.push_back(line);
    } else if (marker == kTestIdMarker) {
      if (fields.size() > 1) test.TestID = fields[1];
    } else if (marker == kOrderMarker) {
      if (fields.size() > 1) test.QuizDat.SetQuestionOrder(fields[1]);
    } else {
      documentIds.insert(marker);
      records.push_back(std::move(fields));
    }
  }

  Questions& questions = test.QuizDat;
  std::unordered_set<std::string> loadedIds;
  for (const std::vector<std::string>& record : records) {
    Questions::QuestionPtr question = questions.AddObj("");
    AssignRecord(record, *question);
    // The question order joins identifiers by ",", so one that holds a "," would name questions
    // that are not there, and one used twice would name one question twice; such a record gets
    // an identifier of its own, as one without any does.
    const std::string& id = question->UniqID();
    if (id.empty() || id.find(',') != std::string::npos || loadedIds.contains(id)) {
      std::string generated;
      do {
        generated = questions.GenerateUniqID();
      } while (documentIds.contains(generated));
      question->SetUniqID(generated);
    }
    loadedIds.insert(question->UniqID());
    if (question->Qtype() == Question::kSingleChoice) question->RandomizeOptions(random);
    UnescapeTexts(*question);
    questions.AppendQuestionOrder(question->UniqID());
  }

  if (questions.Count() == 0) return test;
  if (test.settings.RandomizeQuestions) {
    // The shuffled order is applied, and an identifier it names that no question has would
    // bring an empty question with it: only the loaded questions are shuffled, each once.
    questions.SetQuestionOrder(LoadedOrder(questions, loadedIds));
    questions.RandomizeOrder(1, random);
  }
  if (test.settings.MustAnswer == 0) {
    // A 16-bit count; a larger test still needs every question the field can count.
    const std::size_t limit = std::numeric_limits<std::int16_t>::max();
    test.settings.MustAnswer = static_cast<std::int16_t>(std::min(questions.Count(), limit));
  }
  return test;
}

}  // namespace orvane
