/*
 * Tests Question: whether an answer is correct and what it earns for each type (0 single choice, 3
 * typed, 4 check-all, 5 essay), and when a question counts as answered. It also tests option
 * handling: putting a stored answer back, swapping and shuffling options with the correct answer
 * following its text, and ignoring option numbers outside 1 to 5. Shuffling uses a scripted random
 * source, so the results can be traced exactly.
 */
#include "core/quiz/Question.h"

#include "SequenceRandom.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// One IsCorrect case: the type, the key given as Option1, the weight, the correct and chosen
// option numbers, the typed text, and the expected correctness and CorrectWeight; the survey flag
// is off unless given.
struct CheckRow {
  const char* name;
  std::int32_t qtype;
  const char* key;  // Option1
  std::int16_t weight;
  std::int16_t correctAnswer;
  std::int16_t currentAnswer;
  const char* currentAnswer2;
  bool correct;
  std::int64_t correctWeight;
  std::int16_t survey = 0;
};

class IsCorrectTest : public testing::TestWithParam<CheckRow> {};

TEST_P(IsCorrectTest, ChecksTheAnswerAndWhatItEarns) {
  const CheckRow& row = GetParam();
  Question question;
  question.SetQtype(row.qtype);
  question.SetOption1(row.key);
  question.SetWeight(row.weight);
  question.SetCorrectAnswer(row.correctAnswer);
  question.SetCurrentAnswer(row.currentAnswer);
  question.SetCurrentAnswer2(row.currentAnswer2);
  question.SetSurveyQuestion(row.survey);
  EXPECT_EQ(question.IsCorrect(), row.correct);
  EXPECT_EQ(question.CorrectWeight(), row.correctWeight);
}

// Typed matching ignores case (accented capitals included) and trims nothing. When both entries
// match "PARIS", the later one wins (2 points), capped at the weight (1 gives 1). Entries with no
// points or unreadable points are skipped, and "Mars;-1.5" earns -2.
const char* const kCapital = "Paris;1<FILL>paris;2";
// An essay earns the points of each keyword contained in the answer, regardless of case: "Red and
// BLUE" gives 2 + 2 = 4, capped at a weight of 3. The total never drops below zero (-2 becomes 0),
// yet the answer still counts as correct.
const char* const kEssay = "red;2<FILL>blue;2";
// In these rows each entry earns its points when its tick agrees with its flag: ticking Red and
// leaving Blue gives 1 + 1 = 2, ticking nothing gives 1, ticking both gives 1, and ticking only
// Blue gives 0 and counts as wrong. A flag that cannot be read drops its entry.
const char* const kColours = "Red;1;True<FILL>Blue;1;False";

// A single choice earns its full weight only when the chosen option equals the correct one, and an
// unknown type 7 behaves the same way. A survey flag of exactly 1 makes even an unanswered
// question correct at full weight, but 2 does not.
INSTANTIATE_TEST_SUITE_P(
    AllTypes, IsCorrectTest,
    testing::Values(
        CheckRow{"TypedLaterMatchWins", 3, kCapital, 2, 0, 0, "PARIS", true, 2},
        CheckRow{"TypedCappedAtWeight", 3, kCapital, 1, 0, 0, "PARIS", true, 1},
        CheckRow{"TypedNoTrimming", 3, kCapital, 1, 0, 0, "Paris ", false, 0},
        CheckRow{"TypedEmptyAnswer", 3, kCapital, 1, 0, 0, "", false, 0},
        CheckRow{"TypedAccentedCapitals", 3, "\xE9t\xE9;1", 1, 0, 0, "\xC9T\xC9", true, 1},
        CheckRow{"TypedSkipsMalformedEntries", 3, "Oslo<FILL>Rome;x<FILL>Bern;1", 1, 0, 0, "Rome",
                 false, 0},
        CheckRow{"TypedAfterMalformedEntries", 3, "Oslo<FILL>Rome;x<FILL>Bern;1", 1, 0, 0, "bern",
                 true, 1},
        CheckRow{"TypedNegativePoints", 3, "Mars;-1.5", 1, 0, 0, "mars", true, -2},
        CheckRow{"EssayCappedAtWeight", 5, kEssay, 3, 0, 0, "Red and BLUE", true, 3},
        CheckRow{"EssayOneKeyword", 5, kEssay, 3, 0, 0, "a red sky", true, 2},
        CheckRow{"EssayNoKeyword", 5, kEssay, 3, 0, 0, "green", false, 0},
        CheckRow{"EssayNeverBelowZero", 5, "red;-2<FILL>blue;1", 3, 0, 0, "red", true, 0},
        CheckRow{"CheckAllRequiredOnly", 4, kColours, 2, 0, 0, "Red", true, 2},
        CheckRow{"CheckAllForbiddenOnly", 4, kColours, 2, 0, 0, "Blue", false, 0},
        CheckRow{"CheckAllNothingChecked", 4, kColours, 2, 0, 0, "", true, 1},
        CheckRow{"CheckAllBoth", 4, kColours, 2, 0, 0, "Red,Blue", true, 1},
        CheckRow{"CheckAllCappedAtWeight", 4, "A;5;True<FILL>B;5;False", 1, 0, 0, "A", true, 1},
        CheckRow{"CheckAllSkipsBadFlag", 4, "A;1;maybe<FILL>B;1;false", 1, 0, 0, "A", true, 1},
        CheckRow{"SingleChoiceRight", 0, "", 4, 2, 2, "", true, 4},
        CheckRow{"SingleChoiceWrong", 0, "", 4, 2, 3, "", false, 0},
        CheckRow{"SingleChoiceUnanswered", 0, "", 4, 2, 0, "", false, 0},
        CheckRow{"UnknownTypeAsSingleChoice", 7, "", 2, 1, 1, "", true, 2},
        CheckRow{"SurveyAlwaysCorrect", 0, "", 1, 2, 0, "", true, 1, 1},
        CheckRow{"SurveyFlagMustBeOne", 0, "", 1, 2, 0, "", false, 0, 2}),
    [](const testing::TestParamInfo<CheckRow>& info) { return info.param.name; });

// One answered-state case: the type, the HTML display flag, the chosen option, the typed text,
// whether the question was left with Next, and the expected IsAnswered, HasAnswerControls and
// EarnedWeight.
struct AnsweredRow {
  const char* name;
  std::int32_t qtype;
  std::int16_t dispInHtml;
  std::int16_t currentAnswer;
  const char* currentAnswer2;
  bool passedWithNext;
  bool answered;
  bool hasAnswerControls;
  std::int64_t earned;
};

class AnsweredTest : public testing::TestWithParam<AnsweredRow> {};

// The key is right when nothing is ticked, so an untouched check-all question is "correct"; it
// earns only once the user has answered it by passing it with Next.
TEST_P(AnsweredTest, OnlyAnAnsweredQuestionEarns) {
  const AnsweredRow& row = GetParam();
  Question question;
  question.SetQtype(row.qtype);
  question.SetDispInHTML(row.dispInHtml);
  question.SetOption1(row.qtype == Question::kCheckAll ? "Red;1;False" : "Paris;1");
  question.SetCorrectAnswer(1);
  question.SetCurrentAnswer(row.currentAnswer);
  question.SetCurrentAnswer2(row.currentAnswer2);
  question.SetPassedWithNext(row.passedWithNext);
  EXPECT_EQ(question.IsAnswered(), row.answered);
  EXPECT_EQ(question.HasAnswerControls(), row.hasAnswerControls);
  EXPECT_EQ(question.EarnedWeight(), row.earned);
}

// A check-all question counts as answered once ticked or once passed with Next, even empty; a
// typed one needs text. With Red forbidden, ticking it earns 0. HTML display removes the answer
// controls of the typed and essay types but not of a single choice.
INSTANTIATE_TEST_SUITE_P(
    Types, AnsweredTest,
    testing::Values(AnsweredRow{"CheckAllUntouched", 4, 0, 0, "", false, false, true, 0},
                    AnsweredRow{"CheckAllPassedEmpty", 4, 0, 0, "", true, true, true, 1},
                    AnsweredRow{"CheckAllTicked", 4, 0, 0, "Red", false, true, true, 0},
                    AnsweredRow{"TypedPassedEmpty", 3, 0, 0, "", true, false, true, 0},
                    AnsweredRow{"TypedAnswered", 3, 0, 0, "paris", false, true, true, 1},
                    AnsweredRow{"SingleChosen", 0, 0, 1, "", false, true, true, 1},
                    AnsweredRow{"HtmlPageOfTypedQuestion", 3, 1, 0, "", true, false, false, 0},
                    AnsweredRow{"HtmlPageOfEssay", 5, 1, 0, "", false, false, false, 0},
                    AnsweredRow{"HtmlPageWithOptions", 0, 1, 1, "", false, true, true, 1}),
    [](const testing::TestParamInfo<AnsweredRow>& info) { return info.param.name; });

// Sets the given texts as options 1, 2, 3 and so on, in order.
Question WithOptions(std::initializer_list<const char*> options) {
  Question question;
  int number = 1;
  for (const char* option : options) question.SetOption(number++, option);
  return question;
}

TEST(QuestionTest, SelectOptionPutsStoredAnswersBack) {
  struct Row {
    std::int32_t qtype;
    const char* stored;
    std::int16_t currentAnswer;
    const char* currentAnswer2;
  };
  // A single choice looks for the first option with exactly the stored text or clears its answer
  // to 0; starting from 3 makes the clearing visible. Typed, essay and check-all questions keep
  // the text as CurrentAnswer2 and also clear CurrentAnswer.
  const Row rows[] = {
      {0, "Blue", 2, ""},  // the first of two options sharing a text
      {0, "blue", 0, ""},  // letter case counts
      {0, "", 0, ""},      // the empty fifth option is never matched by an empty answer
      {0, "Pink", 0, ""},  // unknown text on a single-choice question leaves no answer
      {3, "Pink", 0, "Pink"}, {5, "long essay", 0, "long essay"}, {4, "Red,Blue", 0, "Red,Blue"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    Question question = WithOptions({"Red", "Blue", "Green", "Blue", ""});
    question.SetQtype(row.qtype);
    question.SetCurrentAnswer(3);
    question.SelectOption(row.stored);
    EXPECT_EQ(question.CurrentAnswer(), row.currentAnswer);
    EXPECT_EQ(question.CurrentAnswer2(), row.currentAnswer2);
  }
}

// Swapping options 2 and 4 carries the correct answer from 4 to 2 along with "d". Swapping a
// position with itself changes nothing, and a number outside 1 to 5 leaves both options alone.
TEST(QuestionTest, SwapOptionsMovesTheCorrectAnswerWithItsText) {
  Question question = WithOptions({"a", "b", "c", "d", "e"});
  question.SetCorrectAnswer(4);
  question.SwapOptions(2, 4);
  EXPECT_EQ(question.CorrectAnswer(), 2);
  EXPECT_EQ(question.CorrectOption(), "d");
  EXPECT_EQ(question.Option4(), "b");
  question.SwapOptions(2, 2);
  EXPECT_EQ(question.CorrectAnswer(), 2);
  question.SwapOptions(1, 6);  // out of range: no text may be lost
  EXPECT_EQ(question.Option1(), "a");
}

TEST(QuestionTest, OptionNumbersOutsideOneToFiveAreIgnored) {
  // Options 0 and 6 are neither set nor read, and NoOfOptions counts the two non-empty options. A
  // correct answer of 9 has no option text.
  Question question = WithOptions({"a", "", "c"});
  question.SetOption(0, "x");
  question.SetOption(6, "x");
  EXPECT_EQ(question.OptionByNumber(0), "");
  EXPECT_EQ(question.OptionByNumber(6), "");
  EXPECT_EQ(question.NoOfOptions(), 2);
  question.SetCorrectAnswer(9);
  EXPECT_EQ(question.CorrectOption(), "");
  question.SetQtype(3);
  question.SetCorrectAnswer(1);
  EXPECT_EQ(question.CorrectOption(), "");  // only single choice has a correct option text
}

TEST(QuestionTest, CurrentOptionIsTheChosenTextOrTheTypedAnswer) {
  // While no option is chosen, the typed text is returned; once option 2 is chosen, its text "b"
  // is returned instead.
  Question question = WithOptions({"a", "b"});
  question.SetCurrentAnswer2("typed");
  EXPECT_EQ(question.CurrentOption(), "typed");
  question.SetCurrentAnswer(2);
  EXPECT_EQ(question.CurrentOption(), "b");
}

TEST(QuestionTest, RandomizeOptionsSwapsEachPositionWithADrawnOne) {
  // Three options: the targets floor(4r) are 0 (taken as 1), 3 and 0 (taken as 1).
  Question question = WithOptions({"a", "b", "c"});
  question.SetCorrectAnswer(1);
  // Trace: position 1 swaps with 1, leaving a,b,c; position 2 swaps with 3, giving a,c,b; position
  // 3 swaps with 1, giving b,c,a. The correct answer follows "a" from 1 to 3.
  question.RandomizeOptions(test::SequenceRandom({0.1, 0.8, 0.1}));
  EXPECT_EQ(question.Option1(), "b");
  EXPECT_EQ(question.Option2(), "c");
  EXPECT_EQ(question.Option3(), "a");
  EXPECT_EQ(question.CorrectAnswer(), 3);
}

TEST(QuestionTest, RandomizeOptionsLeavesOptionsBeyondTheCountInPlace) {
  Question question = WithOptions({"a", "", "", "", "e"});
  question.SetCorrectAnswer(5);
  // Two non-empty options, so only positions 1 and 2 take part; a source that strays to 1.0
  // still draws within them.
  question.RandomizeOptions(test::SequenceRandom({1.0}));
  // "a" and the blank option trade places, while "e" in the fifth position lies outside the two
  // counted positions and keeps both its place and its correct mark.
  EXPECT_EQ(question.Option1(), "");
  EXPECT_EQ(question.Option2(), "a");
  EXPECT_EQ(question.Option5(), "e");
  EXPECT_EQ(question.CorrectAnswer(), 5);
}

}  // namespace
}  // namespace orvane
