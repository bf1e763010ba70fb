#pragma once

#include "core/quiz/RandomSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

class Questions;

/// One question of a test: its texts and settings from the test document and the user's current
/// answer. Types (Qtype): 0 single choice, 3 typed answer, 4 check all that apply, 5 essay; any
/// other value is scored as single choice. For types 3, 4 and 5 Option1 holds the answer key.
class Question {
 public:
  static constexpr int kOptionCount = 5;
  static constexpr std::int32_t kSingleChoice = 0;
  static constexpr std::int32_t kTypedAnswer = 3;
  static constexpr std::int32_t kCheckAll = 4;
  static constexpr std::int32_t kEssay = 5;

  /// The set this question belongs to, whose live score follows its CurrentAnswer; may be null.
  Questions* tParent() const { return m_parent; }
  void SetParent(Questions* parent) { m_parent = parent; }

  const std::string& Statement() const { return m_statement; }
  void SetStatement(std::string value) { m_statement = std::move(value); }
  const std::string& Option1() const { return m_options[0]; }
  const std::string& Option2() const { return m_options[1]; }
  const std::string& Option3() const { return m_options[2]; }
  const std::string& Option4() const { return m_options[3]; }
  const std::string& Option5() const { return m_options[4]; }
  void SetOption1(std::string value) { m_options[0] = std::move(value); }
  void SetOption2(std::string value) { m_options[1] = std::move(value); }
  void SetOption3(std::string value) { m_options[2] = std::move(value); }
  void SetOption4(std::string value) { m_options[3] = std::move(value); }
  void SetOption5(std::string value) { m_options[4] = std::move(value); }
  /// Number (1 to 5) of the correct option of a single-choice question.
  std::int16_t CorrectAnswer() const { return m_correctAnswer; }
  void SetCorrectAnswer(std::int16_t value) { m_correctAnswer = value; }
  /// Number (1 to 5) of the chosen option; 0 for none and for typed and check-all answers.
  std::int16_t CurrentAnswer() const { return m_currentAnswer; }
  /// Stores the chosen option, then has the owning set recompute its live score.
  void SetCurrentAnswer(std::int16_t value);
  /// 1-based display position.
  int numb() const { return m_numb; }
  void SetNumb(int value) { m_numb = value; }
  std::int16_t weight() const { return m_weight; }
  void SetWeight(std::int16_t value) { m_weight = value; }
  std::int16_t Difficulty() const { return m_difficulty; }
  void SetDifficulty(std::int16_t value) { m_difficulty = value; }
  const std::string& Custom1() const { return m_custom1; }
  void SetCustom1(std::string value) { m_custom1 = std::move(value); }
  std::int16_t SurveyQuestion() const { return m_surveyQuestion; }
  void SetSurveyQuestion(std::int16_t value) { m_surveyQuestion = value; }
  std::int16_t DispInHTML() const { return m_dispInHtml; }
  void SetDispInHTML(std::int16_t value) { m_dispInHtml = value; }
  std::int32_t Qtype() const { return m_qtype; }
  void SetQtype(std::int32_t value) { m_qtype = value; }
  /// The typed answer (types 3 and 5) or the checked entries joined by "," (type 4).
  const std::string& CurrentAnswer2() const { return m_currentAnswer2; }
  void SetCurrentAnswer2(std::string value) { m_currentAnswer2 = std::move(value); }
  /// What the last check of a typed, check-all or essay answer earned.
  std::int64_t AnswerPoints() const { return m_answerPoints; }
  void SetAnswerPoints(std::int64_t value) { m_answerPoints = value; }
  /// The key under which the set lists the question.
  const std::string& Key() const { return m_key; }
  void SetKey(std::string value) { m_key = std::move(value); }
  const std::string& UniqID() const { return m_uniqId; }
  void SetUniqID(std::string value) { m_uniqId = std::move(value); }
  bool Skipped() const { return m_skipped; }
  void SetSkipped(bool value) { m_skipped = value; }
  /// Whether the user moved on from this question with Next. A check-all question whose right
  /// answer is to tick nothing is answered that way, so it counts as answered from then on.
  bool PassedWithNext() const { return m_passedWithNext; }
  /// Stores the mark, then has the owning set recompute its live score.
  void SetPassedWithNext(bool value);
  const std::string& ImageFile() const { return m_imageFile; }
  void SetImageFile(std::string value) { m_imageFile = std::move(value); }

  bool IsSurveyQuestion() const { return m_surveyQuestion == 1; }
  /// Whether the window offers a way to answer it: an HTML page of a typed or essay question
  /// shows no answer box, so it can never be answered and never counts as required.
  bool HasAnswerControls() const;
  /// Whether the user has given an answer: an option chosen, a text typed or entries ticked, or a
  /// check-all question passed with Next.
  bool IsAnswered() const;
  /// Whether the current answer is correct; for types 3, 4 and 5 also sets AnswerPoints. A survey
  /// question is always correct.
  bool IsCorrect();
  /// The points the question earns now: AnswerPoints (types 3 to 5) or weight when correct, else 0.
  /// What an answer key adds up to never exceeds the question's weight.
  std::int64_t CorrectWeight();
  /// What the question adds to the test's score: CorrectWeight once answered, nothing before.
  std::int64_t EarnedWeight();
  /// The answer as text: the chosen option's text, or CurrentAnswer2 when no option is chosen.
  std::string CurrentOption() const;
  /// Puts a stored answer back: the first option whose text equals tOption exactly is chosen;
  /// otherwise no option is, and a typed, check-all or essay question takes tOption as its answer.
  /// The live score is not recomputed.
  void SelectOption(std::string_view tOption);
  /// How many of the five options are not empty.
  int NoOfOptions() const;
  /// The text of option 1 to 5; empty for any other number.
  std::string OptionByNumber(int numb) const;
  /// Sets option 1 to 5; any other number changes nothing.
  void SetOption(int optNumb, std::string optText);
  /// The text of the correct option for a single-choice question; empty for every other type.
  std::string CorrectOption() const;
  /// Shuffles the first NoOfOptions options: each position in turn is exchanged with one drawn from
  /// the same range, position 1 being drawn twice as often as each other one.
  void RandomizeOptions(const RandomSource& random);
  /// Exchanges two options' texts; CorrectAnswer follows its option. Numbers outside 1 to 5 change
  /// nothing, so no option text is ever lost.
  void SwapOptions(int first, int second);
  /// Typed, check-all and essay questions: scored by the answer key in option 1.
  bool IsKeyedType() const;

 private:

  Questions* m_parent = nullptr;
  std::string m_statement;
  std::array<std::string, kOptionCount> m_options;
  std::int16_t m_correctAnswer = 0;
  std::int16_t m_currentAnswer = 0;
  int m_numb = 0;
  std::int16_t m_weight = 1;
  std::int16_t m_difficulty = 1;
  std::string m_custom1;
  std::int16_t m_surveyQuestion = 0;
  std::int16_t m_dispInHtml = 0;
  std::int32_t m_qtype = 0;
  std::string m_currentAnswer2;
  std::int64_t m_answerPoints = 0;
  std::string m_key;
  std::string m_uniqId;
  bool m_skipped = false;
  bool m_passedWithNext = false;
  std::string m_imageFile;
};

}  // namespace orvane
