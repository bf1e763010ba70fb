/*
 * Checks LoadTestDocument, which reads a CRLF text of "|"-separated lines into a LoadedTest:
 * marker lines set the header settings, script lines, test id and question order, and every other
 * line becomes a question record. A RandomSource given with the text drives the shuffle of
 * single-choice options and, when the header asks for it, the shuffle of the question order. Draws
 * go to the options first and then to the order. The helpers build documents and list the loaded
 * identifiers in iteration order.
 */
#include "core/quiz/TestDocument.h"

#include "SequenceRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Keeps the options of a three-option single-choice record in place: the targets floor(4r) are
// 1, 2 and 3, so each option is swapped with itself.
RandomSource KeepThreeOptions() {
  return test::SequenceRandom({0.3, 0.6, 0.9});
}

// Every line, the last included, ends with "\r\n", as in a saved document.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string document;
  for (const char* line : lines) document += std::string(line) + "\r\n";
  return document;
}

// Joins with "," and no leading separator, so an empty list gives "" and the result compares
// directly with QuestionOrder().
std::string JoinIds(const std::vector<std::string>& ids) {
  std::string joined;
  for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
  return joined;
}

std::vector<std::string> Ids(const Questions& questions) {
  std::vector<std::string> ids;
  for (const Questions::QuestionPtr& question : questions) ids.push_back(question->UniqID());
  return ids;
}

// After the marker, the fields are caption, tMode, TimeLimit, AllowPrevious, DisplayCorrectAnswer,
// MustAnswer and AllowOnceOnly, then the ninth to eleventh fields give AllowSessions, ShowReport
// and RandomizeQuestions. Truth values are read without regard to case or as 1 and 0.
TEST(TestDocumentTest, HeaderFieldsAreReadByPosition) {
  const LoadedTest test =
      LoadTestDocument(Lines({"{HEADER}|Algebra|7|90|false|TRUE|3|1|x|0|yes|1", "q1|S|1||||a|b|c"}),
                       KeepThreeOptions());
  TestSettings expected;
  expected.caption = "Algebra";
  expected.tMode = 7;
  expected.TimeLimit = 90;
  expected.AllowPrevious = false;
  expected.DisplayCorrectAnswer = true;
  expected.MustAnswer = 3;
  expected.AllowOnceOnly = true;
  expected.AllowSessions = false;
  expected.ShowReport = false;  // "yes" is no truth value: the default stays
  expected.RandomizeQuestions = true;
  EXPECT_EQ(test.settings, expected);
  // A header with a nonzero time limit adds one prompt for it.
  EXPECT_EQ(test.timeLimitPrompts, std::vector<std::int16_t>{90});
  // These follow the settings: AllowPrevious false hides Previous, and AllowSessions false keeps
  // Save Session hidden.
  EXPECT_TRUE(test.hidePrevious);
  EXPECT_FALSE(test.showSaveSession);
}

TEST(TestDocumentTest, ALaterHeaderResetsWhatItDoesNotCarry) {
  // The second header carries only a caption, so every setting it could set falls back to the
  // header defaults, and those defaults differ from the no-header ones.
  const LoadedTest test = LoadTestDocument(
      Lines({"{HEADER}|First|2|60|0|1|4|1||0|1|1", "{HEADER}|Second", "q1|S"}), KeepThreeOptions());
  EXPECT_EQ(test.settings.caption, "Second");
  EXPECT_EQ(test.settings.tMode, 2);  // positions 1 and 2 are not reset
  EXPECT_EQ(test.settings.TimeLimit, 0);
  EXPECT_TRUE(test.settings.AllowPrevious);
  EXPECT_FALSE(test.settings.DisplayCorrectAnswer);
  EXPECT_EQ(test.settings.MustAnswer, 1);  // 0 became the number of questions
  EXPECT_FALSE(test.settings.AllowOnceOnly);
  EXPECT_TRUE(test.settings.AllowSessions);
  EXPECT_FALSE(test.settings.ShowReport);
  EXPECT_FALSE(test.settings.RandomizeQuestions);
  // The first header already hid Previous and prompted; the second showed "&Save Session".
  EXPECT_TRUE(test.hidePrevious);
  EXPECT_TRUE(test.showSaveSession);
  // The second header has no time limit, so it adds no prompt of its own.
  EXPECT_EQ(test.timeLimitPrompts, std::vector<std::int16_t>{60});
}

TEST(TestDocumentTest, HeaderFieldsThatCannotBeReadKeepTheirDefaults) {
  // "x" gives no tMode, 99999 gives no TimeLimit, "maybe" gives no truth value and the empty sixth
  // field is skipped, so each keeps the header default.
  const LoadedTest test =
      LoadTestDocument(Lines({"{HEADER}||x|99999|maybe||-2.5", "q1|S"}), KeepThreeOptions());
  EXPECT_EQ(test.settings.caption, "");  // the caption takes any text, empty included
  EXPECT_EQ(test.settings.tMode, 0);
  EXPECT_EQ(test.settings.TimeLimit, 0);  // does not fit 16 bits
  // Inside a header, AllowPrevious defaults to true, unlike a document with no header.
  EXPECT_TRUE(test.settings.AllowPrevious);
  EXPECT_EQ(test.settings.MustAnswer, -2);  // rounded half to even
  EXPECT_TRUE(test.timeLimitPrompts.empty());
}

// MustAnswer 2 is the question count that replaced the 0 default. All the other settings stay at
// their TestSettings defaults.
TEST(TestDocumentTest, WithoutAHeaderEverySettingIsOff) {
  const LoadedTest test = LoadTestDocument(Lines({"q1|S", "q2|T"}), KeepThreeOptions());
  TestSettings expected;
  expected.MustAnswer = 2;
  EXPECT_EQ(test.settings, expected);
  EXPECT_FALSE(test.settings.AllowPrevious);
  EXPECT_FALSE(test.hidePrevious);
}

// The blank line is skipped. With no records, MustAnswer keeps 0 because there is no count to
// replace it with.
TEST(TestDocumentTest, OnlyHeaderAndTriggersMeansNoQuestions) {
  const LoadedTest test = LoadTestDocument(
      Lines({"{HEADER}|T|0|30", "{TRIGGER}|:|General/a|:||:|1,1|:||:||:||:|", "", "{TESTID}|7"}),
      KeepThreeOptions());
  EXPECT_EQ(test.QuizDat.Count(), 0u);
  EXPECT_EQ(test.settings.MustAnswer, 0);
  EXPECT_EQ(test.QuizDat.QuestionOrder(), "");
  EXPECT_EQ(test.TriggerData.size(), 1u);
  EXPECT_EQ(test.timeLimitPrompts, std::vector<std::int16_t>{30});
  EXPECT_EQ(test.TestID, "7");
}

TEST(TestDocumentTest, ScriptLinesAreHandedOverWholeAndInOrder) {
  // Script lines are stored as whole raw lines, separators included, so the script engine parses
  // them later.
  const char* const trigger1 = "{TRIGGER}|:|Folder/One|:|c|:|1,1|:|e;0;|:||:|a;0;x";
  const char* const trigger2 = "{TRIGGER}|:|Two|:||:|1,0|:||:||:||:|";
  const char* const variables1 = "{VARIABLES}|:|score,2,0";
  const char* const variables2 = "{VARIABLES}|:|box,5,x|:|name,1,abc";
  const LoadedTest test =
      LoadTestDocument(Lines({variables1, trigger1, "q1|S", trigger2, variables2, "{trigger}|x"}),
                       KeepThreeOptions());
  EXPECT_EQ(test.TriggerData, (std::vector<std::string>{trigger1, trigger2}));
  EXPECT_EQ(test.variableLines, (std::vector<std::string>{variables1, variables2}));
  // Markers compare exactly: a lower-case one is a question record.
  EXPECT_EQ(Ids(test.QuizDat), (std::vector<std::string>{"q1", "{trigger}"}));
}

TEST(TestDocumentTest, TestIdAndOrderLinesWithoutASecondFieldChangeNothing) {
  // A marker with no second field leaves earlier values alone. The order's "b" is kept although no
  // record has that identifier.
  const LoadedTest test = LoadTestDocument(
      Lines({"{TESTID}|42", "{TESTID}", "{ORDER}|b", "{ORDER}", "a|S"}), KeepThreeOptions());
  EXPECT_EQ(test.TestID, "42");
  EXPECT_EQ(test.QuizDat.QuestionOrder(), "b,a");
}

TEST(TestDocumentTest, OrderLineComesBeforeEveryQuestionIdWhereverItStands) {
  // The order line's identifiers come first even though it is the last line, and record
  // identifiers follow, which gives "B,A,A,B". Without the randomize setting the set keeps
  // document order.
  const LoadedTest test =
      LoadTestDocument(Lines({"A|S", "B|S", "{ORDER}|B,A"}), KeepThreeOptions());
  EXPECT_EQ(test.QuizDat.QuestionOrder(), "B,A,A,B");
  EXPECT_EQ(Ids(test.QuizDat), (std::vector<std::string>{"A", "B"}));  // not applied
}

TEST(TestDocumentTest, AnIdentifierOnlyRecordGetsTheDefaults) {
  // A record with only an identifier gets position key "1", number 1, weight and difficulty 1,
  // type 0 and no options.
  const LoadedTest test = LoadTestDocument(Lines({"only"}), KeepThreeOptions());
  ASSERT_EQ(test.QuizDat.Count(), 1u);
  const Question& question = *test.QuizDat.Item(1);
  EXPECT_EQ(question.UniqID(), "only");
  EXPECT_EQ(question.Key(), "1");
  EXPECT_EQ(question.numb(), 1);
  EXPECT_EQ(question.Statement(), "");
  EXPECT_EQ(question.weight(), 1);
  EXPECT_EQ(question.Difficulty(), 1);
  EXPECT_EQ(question.Qtype(), 0);
  EXPECT_EQ(question.NoOfOptions(), 0);
}

TEST(TestDocumentTest, RecordFieldsAreConvertedAndUnescaped) {
  // The fields after the identifier are statement, CorrectAnswer, weight, Difficulty, Custom1,
  // Option1 to Option5, then the type, survey flag, HTML flag and picture name. Extra fields are
  // ignored, and text fields lose their % escapes as the expectations show.
  const LoadedTest test = LoadTestDocument(
      Lines({"t1|Pipe %64 here%CRnext|2|2.5|3.7|c%3Dd|Paris;1<FILL>Rome;0|%61b%60|||x|3.9|1|1|"
             "pic%64.png|ignored",
             "t2|Raw | splits|1|x|99999"}),
      KeepThreeOptions());
  const Question& typed = *test.QuizDat.Item(1);
  EXPECT_EQ(typed.Statement(), "Pipe | here\r\nnext");
  EXPECT_EQ(typed.CorrectAnswer(), 2);
  EXPECT_EQ(typed.weight(), 2);  // 2.5 rounds to the even neighbour
  // 3.7 rounds to 4.
  EXPECT_EQ(typed.Difficulty(), 4);
  EXPECT_EQ(typed.Custom1(), "c=d");
  EXPECT_EQ(typed.Option1(), "Paris;1<FILL>Rome;0");  // typed: the key is not shuffled
  EXPECT_EQ(typed.Option2(), "(b)");
  EXPECT_EQ(typed.Option5(), "x");
  EXPECT_EQ(typed.Qtype(), 3);
  EXPECT_TRUE(typed.IsSurveyQuestion());
  EXPECT_EQ(typed.DispInHTML(), 1);
  EXPECT_EQ(typed.ImageFile(), "pic%64.png");  // the picture name is taken as it stands

  // A raw "|" shifts the later fields: " splits" lands in CorrectAnswer, which is no number.
  const Question& shifted = *test.QuizDat.Item(2);
  EXPECT_EQ(shifted.Statement(), "Raw ");
  // " splits" is not a number, so CorrectAnswer keeps 0.
  EXPECT_EQ(shifted.CorrectAnswer(), 0);
  EXPECT_EQ(shifted.weight(), 1);
  EXPECT_EQ(shifted.Difficulty(), 1);  // "x" is no number
  EXPECT_EQ(shifted.Custom1(), "99999");
}

TEST(TestDocumentTest, SingleChoiceOptionsAreShuffledOnLoad) {
  // Targets floor(4 x 0) = 0 taken as 1: swaps (1,1), (2,1), (3,1) turn a,b,c into c,a,b.
  const LoadedTest test = LoadTestDocument(Lines({"q|S|2||||a|b|c"}), test::SequenceRandom({0.0}));
  const Question& question = *test.QuizDat.Item(1);
  EXPECT_EQ(question.Option1(), "c");
  EXPECT_EQ(question.Option2(), "a");
  EXPECT_EQ(question.Option3(), "b");
  // CorrectAnswer 2 named "b" before the shuffle. CorrectOption still gives "b", now at position
  // 3, so the key follows the text rather than the slot.
  EXPECT_EQ(question.CorrectOption(), "b");
}

TEST(TestDocumentTest, RandomizedQuestionsAreShuffledAndRekeyed) {
  // No single-choice options to shuffle, so every draw goes to the order: targets
  // floor(3r) = 2, 2, 0 turn A,B,C into C,B,A, then C,A,B, then B,A,C.
  const LoadedTest test =
      LoadTestDocument(Lines({"{HEADER}|T|0|0|1|0|0|0||1|0|1", "A|S", "B|S", "C|S"}),
                       test::SequenceRandom({0.9, 0.9, 0.1}));
  EXPECT_EQ(test.QuizDat.QuestionOrder(), "B,A,C");
  EXPECT_EQ(Ids(test.QuizDat), (std::vector<std::string>{"B", "A", "C"}));
  // Shuffling rekeys the questions by their new positions: key "1" finds B and the second
  // question's number is 2.
  EXPECT_EQ(test.QuizDat.Item("1")->UniqID(), "B");
  EXPECT_EQ(test.QuizDat.Item(2)->numb(), 2);
}

TEST(TestDocumentTest, RecordsWithoutAnIdentifierGetUnusedOnes) {
  // Each record without an identifier gets the lowest unused "Q#n". Q#0 is skipped because a later
  // record has it, so all identifiers in the document are known before any is assigned.
  const LoadedTest test =
      LoadTestDocument(Lines({"|First", "Q#0|Second", "|Third"}), KeepThreeOptions());
  EXPECT_EQ(Ids(test.QuizDat), (std::vector<std::string>{"Q#1", "Q#0", "Q#2"}));
  EXPECT_EQ(test.QuizDat.QuestionOrder(), "Q#1,Q#0,Q#2");
}

// The order joins identifiers by ",": a record's identifier must name it alone, so no shuffle
// brings a question that is not in the document.
TEST(TestDocumentTest, EveryRecordIsOneQuestionWhateverItsIdentifierOrTheOrderLine) {
  struct Case {
    std::initializer_list<const char*> records;
    std::vector<std::string> ids;  // in document order
  };
  // The cases are an identifier containing ",", a repeated identifier, and an order line with an
  // unknown X and a repeated B. Each must still give exactly one question per record.
  const Case cases[] = {
      {{"a,b|First", "c|Second"}, {"Q#0", "c"}},
      {{"q|First", "q|Second"}, {"q", "Q#0"}},
      {{"{ORDER}|B,X,B", "A|First", "B|Second"}, {"A", "B"}},
  };
  for (const Case& row : cases) {
    // Each case runs with RandomizeQuestions off and on, with the same two draws.
    for (const char* randomize : {"0", "1"}) {
      std::string document = std::string("{HEADER}|T|0|0|1|0|0|0||1|0|") + randomize + "\r\n";
      for (const char* record : row.records) document += std::string(record) + "\r\n";
      const LoadedTest test = LoadTestDocument(document, test::SequenceRandom({0.9, 0.1}));
      std::vector<std::string> ids = Ids(test.QuizDat);
      std::vector<std::string> expected = row.ids;
      // The shuffled order depends on the draws, so only the sets of identifiers are compared,
      // after sorting.
      if (std::string(randomize) == "1") {
        // Shuffled, the order is the questions as shown, each once.
        EXPECT_EQ(test.QuizDat.QuestionOrder(), JoinIds(ids)) << document;
        std::sort(ids.begin(), ids.end());
        std::sort(expected.begin(), expected.end());
      }
      EXPECT_EQ(ids, expected) << document;
    }
  }
}

TEST(TestDocumentTest, EmptyOrTextlessDocumentsLoadNothing) {
  // An empty text, blank lines alone and a bare header all load no question.
  for (const char* document : {"", "\r\n\r\n", "{HEADER}"}) {
    const LoadedTest test = LoadTestDocument(document, KeepThreeOptions());
    EXPECT_EQ(test.QuizDat.Count(), 0u) << document;
  }
}

// Documents made of the format's own separators and markers in random order: loading must never
// fail, and the loaded set must keep its position-key invariant.
TEST(TestDocumentTest, ScrambledDocumentsLoadWithoutHarm) {
  const char* const pieces[] = {"|",
                                "\r\n",
                                "\r",
                                "\n",
                                "{HEADER}",
                                "{ORDER}",
                                "{TESTID}",
                                "{TRIGGER}",
                                "{VARIABLES}",
                                ",",
                                "%",
                                "%6",
                                "%CR",
                                "<FILL>",
                                ";",
                                "1",
                                "-40000",
                                "3.5",
                                "True",
                                "x",
                                "",
                                "99999999999999999999",
                                "1e400",
                                "Q#0"};
  // A linear congruential generator with a fixed seed keeps every round reproducible. The shift
  // drops its weaker low bits.
  std::uint32_t state = 12345;
  const auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string document;
    // Each document has up to 39 pieces.
    const int count = static_cast<int>(next() % 40);
    for (int i = 0; i < count; ++i) document += pieces[next() % std::size(pieces)];
    const LoadedTest test =
        LoadTestDocument(document, [&next]() { return (next() % 1000) / 1000.0; });
    long long position = 1;
    for (const Questions::QuestionPtr& question : test.QuizDat) {
      // Wherever a question's key equals its 1-based position, a lookup by that key must find that
      // very question.
      if (question->Key() == std::to_string(position)) {
        EXPECT_EQ(test.QuizDat.Item(std::to_string(position)), question) << document;
      }
      EXPECT_FALSE(question->UniqID().empty()) << document;
      ++position;
    }
    if (test.QuizDat.Count() > 0) {
      // A nonempty set must have MustAnswer of at least 1.
      EXPECT_GE(test.settings.MustAnswer, 1) << document;
    }
  }
}

}  // namespace
}  // namespace orvane
