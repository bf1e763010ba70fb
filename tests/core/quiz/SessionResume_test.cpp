#include "core/quiz/SessionResume.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

namespace orvane {
namespace {

// Three loaded questions: a single-choice one whose options the load shuffled, a typed one and a
// check-all one.
class SessionResumeTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* id : {"single", "typed", "check"}) {
      set.AddObj("")->SetUniqID(id);
      set.AppendQuestionOrder(id);
    }
    Question& single = *set.Item(1);
    for (int option = 1; option <= 5; ++option) {
      single.SetOption(option, "Option " + std::to_string(6 - option));
    }
    single.SetCorrectAnswer(5);
    set.Item(2)->SetQtype(Question::kTypedAnswer);
    set.Item(2)->SetOption1("Paris;1");
    set.Item(3)->SetQtype(Question::kCheckAll);
    set.Item(3)->SetOption1("Red;1;True");
  }

  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const Questions::QuestionPtr& question : set) ids.push_back(question->UniqID());
    return ids;
  }

  Questions set;
};

TEST_F(SessionResumeTest, EmptyCurQuestionAppliesNothing) {
  SessionData session = SessionData::Parse("Other=1\r\n\r\n{ORDER}|check\r\nx|Paris|typed|True");
  EXPECT_FALSE(ApplySession(set, session).has_value());
  EXPECT_EQ(set.Count(), 3u);
  EXPECT_TRUE(set.Item(2)->CurrentAnswer2().empty());
}

TEST_F(SessionResumeTest, AppliesTheOrderThenTheAnswers) {
  const SessionData session = SessionData::Parse(
      "CurQuestion=typed\r\n"
      "\r\n"
      "{ORDER}|check,single,typed\r\n"
      "x|Option 1|single|False\r\n"
      "x|Paris|typed|True\r\n"
      "x|Red|check\r\n"
      "x|Lost|nowhere|True\r\n");
  EXPECT_EQ(ApplySession(set, session), 3);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"check", "single", "typed"}));
  EXPECT_EQ(set.QuestionOrder(), "check,single,typed");
  EXPECT_EQ(set.Item("1")->UniqID(), "check");
  // The saved answer text is the shuffled option 5 now.
  EXPECT_EQ(set.Item(2)->CurrentAnswer(), 5);
  EXPECT_EQ(set.Item(3)->CurrentAnswer2(), "Paris");
  EXPECT_TRUE(set.Item(3)->Skipped());
  EXPECT_EQ(set.Item(1)->CurrentAnswer2(), "Red");
  EXPECT_EQ(set.Count(), 3u);  // the unknown question was skipped, not added
  // The live score matches the restored answers.
  EXPECT_EQ(set.CurrentScore().CorrectAnswers(), 3);
  EXPECT_EQ(set.CurrentScore().TotalQuestions(), 3);
}

TEST_F(SessionResumeTest, AnswerLinesNameQuestionsByPositionKeyToo) {
  const SessionData session =
      SessionData::Parse("CurQuestion=2\r\n\r\n\r\nx|Paris|2|False\r\nx||1|True\r\n");
  EXPECT_EQ(ApplySession(set, session), 2);
  EXPECT_EQ(set.Item(2)->CurrentAnswer2(), "Paris");
  EXPECT_EQ(set.Item(1)->CurrentAnswer(), 0);  // an empty answer leaves it unanswered
  EXPECT_TRUE(set.Item(1)->Skipped());
  EXPECT_EQ(set.QuestionOrder(), "single,typed,check");  // no order line: the loaded one stays
}

TEST_F(SessionResumeTest, UnknownCurQuestionShowsTheFirstPosition) {
  EXPECT_EQ(ApplySession(set, SessionData::Parse("CurQuestion=gone")), 1);
}

TEST_F(SessionResumeTest, AnEmptyOrderKeepsTheLoadedQuestions) {
  EXPECT_EQ(ApplySession(set, SessionData::Parse("CurQuestion=check\r\n\r\n{ORDER}|")), 3);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"single", "typed", "check"}));
}

// Session texts made of the format's separators in random order, as a confused or hostile server
// might send: reading, applying and writing them again must never fail, the position to show
// must exist, and a written text must read back to what wrote it.
TEST(SessionScrambleTest, ScrambledSessionsApplyWithoutHarm) {
  const char* const pieces[] = {"CurQuestion=", "=",  ";", "\r\n", "\r",  "\n",   "|:|", "|",
                                "{ORDER}",      ",",  "%", "%CR",  "%64", "True", "1",   "2",
                                "q1",           "q2", "",  "x"};
  std::uint32_t state = 777;
  const auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int count = static_cast<int>(next() % 30);
    for (int i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];

    Questions set;
    for (const char* id : {"q1", "q2"}) {
      set.AddObj("")->SetUniqID(id);
      set.AppendQuestionOrder(id);
    }
    const SessionData session = SessionData::Parse(text);
    if (const std::optional<long long> position = ApplySession(set, session)) {
      EXPECT_GE(*position, 1) << text;
      EXPECT_LE(*position, static_cast<long long>(set.Count())) << text;
    }
    const std::string written = session.Build();
    EXPECT_EQ(SessionData::Parse(written).Build(), written) << text;
  }
}

}  // namespace
}  // namespace orvane
