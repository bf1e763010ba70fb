#pragma once

#include "core/quiz/Question.h"
#include "core/quiz/RandomSource.h"
#include "core/quiz/Scores.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane {

/// The question set of one test: the questions in display order, each listed under a text key
/// (looked up without regard to letter case), the question-order string and the live score.
/// After loading and after SetOrder the question at position n is keyed "n" and has numb n.
///
/// Questions are shared: an order that names a question twice lists the same question at two
/// positions, and a caller that holds one (the displayed question) keeps it valid even when an
/// order drops it from the set. Each question points back at its set for the live score, so a
/// set can be moved (the questions follow) but not copied.
class Questions {
 public:
  using QuestionPtr = std::shared_ptr<Question>;
  using const_iterator = std::vector<QuestionPtr>::const_iterator;

  Questions() = default;
  Questions(const Questions&) = delete;
  Questions& operator=(const Questions&) = delete;
  Questions(Questions&& other) noexcept;
  Questions& operator=(Questions&& other) noexcept;
  ~Questions() = default;

  /// Adds a new question at the end with numb = the running number, under sKey, or under that
  /// number as text when sKey is empty; its Key is that key. Returns null, adding nothing, when
  /// the key is taken.
  QuestionPtr AddObj(std::string_view sKey);
  /// Adds a question with the given texts and answers (CurrentAnswer through its setter, so the
  /// live score follows); listed under sKey when it is not empty, else without a key. Its Key field
  /// stays empty. Returns null, adding nothing, when the key is taken.
  QuestionPtr Add(std::string statement, std::string option1, std::string option2,
                  std::string option3, std::string option4, std::string option5,
                  std::int16_t correctAnswer, std::int16_t currentAnswer, std::string_view sKey);

  /// The question at a 1-based position; failing that, the last one whose numb is the number or
  /// whose UniqID is its decimal text; else null.
  QuestionPtr Item(long long position) const;
  /// The question under a key; failing that, the last one whose UniqID is the text or whose numb
  /// is the number the text spells; else null. A digit key such as "3" therefore finds position 3
  /// (keyed "3") before any UniqID is compared.
  QuestionPtr Item(std::string_view key) const;
  /// The last question with that UniqID; when there is none, a new empty question carrying it is
  /// added and returned.
  QuestionPtr ByID(std::string_view uniqID);
  /// The last question with that statement; when there is none, a new empty question is added and
  /// returned.
  QuestionPtr ByQuestion(std::string_view statement);

  std::size_t Count() const { return m_questions.size(); }
  /// Removes the question listed under the key; false when there is none.
  bool Remove(std::string_view key);
  /// Removes the question at a 1-based position; false when there is none.
  bool Remove(long long position);
  void ClearQuestions();
  const_iterator begin() const { return m_questions.begin(); }
  const_iterator end() const { return m_questions.end(); }

  /// Questions that are answered (Question::IsAnswered).
  std::int16_t NumberAnswered() const;
  /// Questions whose IsCorrect is true (survey questions count as correct).
  std::int16_t NumberCorrect() const;
  std::int16_t NumberIncorrect() const;
  /// Tallies the set in list order: survey questions are skipped; an answered question adds 1 to
  /// TotalQuestions and its weight to WeightTotal, and to CorrectAnswers and WeightCorrect when
  /// correct; every other question, unanswered ones included, adds 1 to WrongAnswers. So the total
  /// is over the answered questions and never below what they earned.
  Scores ScoreTest() const;
  /// CurrentScore = ScoreTest(); runs whenever a question's CurrentAnswer is set.
  void UpdateScore();
  const Scores& CurrentScore() const { return m_currentScore; }

  const std::string& QuestionOrder() const { return m_questionOrder; }
  void SetQuestionOrder(std::string value) { m_questionOrder = std::move(value); }
  /// Appends "," and qID to QuestionOrder, or sets it to qID while it is empty.
  void AppendQuestionOrder(std::string_view qID);
  /// Rebuilds the list in the order of a question-order string (UniqIDs joined by ","), then keys
  /// and numbers the questions 1, 2, ... A question the string does not name leaves the set, an
  /// identifier no question has brings a new empty question with it, and an identifier listed
  /// twice puts the same question at both positions (its Key and numb are the later position).
  /// QuestionOrder itself is not changed.
  void SetOrder(std::string_view quesOrder);
  /// Shuffles QuestionOrder (each cycle exchanges every entry with one drawn over the whole list)
  /// and applies it with SetOrder.
  void RandomizeOrder(int noOfCycles, const RandomSource& random);

  /// The UniqID offset places after the last question with UniqID curID; curID itself when no
  /// question has it or the target lies outside the list.
  std::string GetIDByOffset(std::string_view curID, long long offset) const;
  std::string NextQuestionUniqID(std::string_view curID) const { return GetIDByOffset(curID, 1); }
  std::string PrevQuestionUniqID(std::string_view curID) const { return GetIDByOffset(curID, -1); }
  /// "Q#" followed by NextID, which then goes up by one.
  std::string GenerateUniqID();

  int NextID() const { return m_nextId; }
  void SetNextID(int value) { m_nextId = value; }
  const std::string& TestKey() const { return m_testKey; }
  void SetTestKey(std::string value) { m_testKey = std::move(value); }

 private:
  QuestionPtr Append(QuestionPtr question, std::optional<std::string> key);
  /// Adds an empty question as AddObj("") does, or without a key when that number is taken.
  QuestionPtr AddFallback();
  void RemoveIndex(std::size_t index);
  void RebuildIndex();
  void BindAll();

  std::vector<QuestionPtr> m_questions;
  std::vector<std::optional<std::string>> m_keys;
  std::unordered_map<std::string, std::size_t> m_index;
  int m_runningNumber = 1;
  int m_nextId = 0;
  std::string m_questionOrder;
  std::string m_testKey;
  Scores m_currentScore;
};

}  // namespace orvane
