#include "core/quiz/Questions.h"

#include "SequenceRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// A set of questions added as the loader adds them: keyed and numbered 1, 2, ...
class QuestionsTest : public testing::Test {
 protected:
  void AddIds(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
      Questions::QuestionPtr question = set.AddObj("");
      question->SetUniqID(id);
      question->SetStatement(std::string("Statement ") + id);
      set.AppendQuestionOrder(id);
    }
  }

  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const Questions::QuestionPtr& question : set) ids.push_back(question->UniqID());
    return ids;
  }

  void ExpectKeyedByPosition() const {
    int position = 1;
    for (const Questions::QuestionPtr& question : set) {
      EXPECT_EQ(question->Key(), std::to_string(position));
      EXPECT_EQ(question->numb(), position);
      EXPECT_EQ(set.Item(std::to_string(position)), question);
      ++position;
    }
  }

  Questions set;
};

TEST_F(QuestionsTest, AddObjKeysByRunningNumberAndRefusesATakenKey) {
  AddIds({"A", "B"});
  EXPECT_EQ(set.Item(2)->UniqID(), "B");
  ExpectKeyedByPosition();
  EXPECT_EQ(set.AddObj("2"), nullptr);
  EXPECT_EQ(set.Count(), 2u);
  Questions::QuestionPtr named = set.AddObj("Extra");
  EXPECT_EQ(named->Key(), "Extra");
  EXPECT_EQ(named->numb(), 3);
  EXPECT_EQ(set.Item("EXTRA"), named);  // keys ignore letter case
  EXPECT_EQ(named->tParent(), &set);
}

TEST_F(QuestionsTest, AddWithoutKeyIsFoundByPositionAndNumber) {
  Questions::QuestionPtr first = set.Add("S", "a", "b", "", "", "", 2, 2, "");
  EXPECT_TRUE(first->Key().empty());
  EXPECT_EQ(first->numb(), 1);
  EXPECT_EQ(set.Item(1), first);
  EXPECT_EQ(set.Item("1"), first);                   // no key "1": found by its numb
  EXPECT_EQ(set.CurrentScore().WeightCorrect(), 1);  // CurrentAnswer went through its setter
  EXPECT_EQ(set.Add("T", "", "", "", "", "", 0, 0, "k")->Key(), "");
  EXPECT_EQ(set.Add("U", "", "", "", "", "", 0, 0, "K"), nullptr);
}

TEST_F(QuestionsTest, ItemTriesPositionThenKeyThenUniqIDOrNumb) {
  AddIds({"3", "X", "1"});
  // A digit text is a key first: "3" is the question at position 3, not the one whose id is "3".
  EXPECT_EQ(set.Item("3")->UniqID(), "1");
  EXPECT_EQ(set.Item("X")->UniqID(), "X");
  EXPECT_EQ(set.Item("x"), nullptr);  // UniqIDs compare exactly
  EXPECT_EQ(set.Item(4), nullptr);
  EXPECT_EQ(set.Item(0), nullptr);
  EXPECT_EQ(set.Item(-1), nullptr);
  EXPECT_EQ(set.Item("nothing"), nullptr);
  // Removing a question leaves the others under their keys, so position 3 no longer exists and
  // the number 3 is found through numb.
  set.Remove(1LL);
  EXPECT_EQ(set.Count(), 2u);
  EXPECT_EQ(set.Item("3")->UniqID(), "1");
  EXPECT_EQ(set.Item(3)->UniqID(), "1");  // by numb
}

TEST_F(QuestionsTest, ByIdFindsTheLastMatchOrAddsAnEmptyQuestion) {
  AddIds({"A", "B"});
  set.Item(2)->SetUniqID("A");
  EXPECT_EQ(set.ByID("A"), set.Item(2));
  Questions::QuestionPtr added = set.ByID("Z");
  EXPECT_EQ(set.Count(), 3u);
  EXPECT_EQ(added->UniqID(), "Z");
  EXPECT_EQ(added->numb(), 3);
  EXPECT_TRUE(added->Statement().empty());
  EXPECT_EQ(set.ByQuestion("Statement A"), set.Item(1));
  EXPECT_EQ(set.ByQuestion("missing")->numb(), 4);
}

struct OrderRow {
  const char* order;
  std::vector<std::string> ids;
};

class SetOrderTest : public QuestionsTest, public testing::WithParamInterface<OrderRow> {};

TEST_P(SetOrderTest, RebuildsTheListInTheGivenOrder) {
  AddIds({"A", "B", "C"});
  set.SetOrder(GetParam().order);
  EXPECT_EQ(Ids(), GetParam().ids);
  EXPECT_EQ(set.QuestionOrder(), "A,B,C");  // SetOrder leaves the order string alone
}

INSTANTIATE_TEST_SUITE_P(Orders, SetOrderTest,
                         testing::Values(OrderRow{"B,A", {"B", "A"}},
                                         OrderRow{"C,B,A", {"C", "B", "A"}},
                                         OrderRow{"A,Z,C", {"A", "Z", "C"}},
                                         OrderRow{"B,B,A", {"B", "B", "A"}}, OrderRow{"", {}}));

TEST_F(QuestionsTest, SetOrderKeysAndNumbersByNewPosition) {
  AddIds({"A", "B", "C"});
  Questions::QuestionPtr c = set.Item(3);
  set.SetOrder("C,A,Z");
  ExpectKeyedByPosition();
  EXPECT_EQ(set.Item(1), c);
  EXPECT_EQ(set.Item(3)->UniqID(), "Z");
  EXPECT_EQ(set.Item(3)->tParent(), &set);
}

TEST_F(QuestionsTest, SetOrderWithADuplicateKeepsTheLaterPosition) {
  AddIds({"A", "B"});
  set.SetOrder("A,B,A");
  ASSERT_EQ(set.Count(), 3u);
  EXPECT_EQ(set.Item(1), set.Item(3));
  EXPECT_EQ(set.Item(1)->Key(), "3");
  EXPECT_EQ(set.Item(1)->numb(), 3);
  EXPECT_EQ(set.Item("1")->UniqID(), "A");
  // A new identifier later still gets a question even though its running-number key is taken.
  set.SetOrder("A,B,A,Q");
  EXPECT_EQ(set.Item(4)->UniqID(), "Q");
}

TEST_F(QuestionsTest, RandomizeOrderExchangesEachEntryWithOneDrawnOverTheWholeList) {
  AddIds({"A", "B", "C", "D"});
  // Targets floor(4r): 3, 0, 2, 1 -> D,B,C,A -> B,D,C,A -> B,D,C,A -> B,A,C,D
  set.RandomizeOrder(1, test::SequenceRandom({0.9, 0.1, 0.6, 0.3}));
  EXPECT_EQ(set.QuestionOrder(), "B,A,C,D");
  EXPECT_EQ(Ids(), (std::vector<std::string>{"B", "A", "C", "D"}));
  ExpectKeyedByPosition();
  set.RandomizeOrder(0, test::SequenceRandom({0.9}));
  EXPECT_EQ(set.QuestionOrder(), "B,A,C,D");
}

TEST_F(QuestionsTest, GetIdByOffsetStaysPutAtTheEdgesAndForUnknownIds) {
  AddIds({"A", "B", "C"});
  EXPECT_EQ(set.NextQuestionUniqID("A"), "B");
  EXPECT_EQ(set.PrevQuestionUniqID("B"), "A");
  EXPECT_EQ(set.NextQuestionUniqID("C"), "C");
  EXPECT_EQ(set.PrevQuestionUniqID("A"), "A");
  EXPECT_EQ(set.GetIDByOffset("A", 2), "C");
  EXPECT_EQ(set.GetIDByOffset("Q", 1), "Q");
}

TEST_F(QuestionsTest, GenerateUniqIdCountsFromZero) {
  EXPECT_EQ(set.GenerateUniqID(), "Q#0");
  EXPECT_EQ(set.GenerateUniqID(), "Q#1");
  EXPECT_EQ(set.NextID(), 2);
}

TEST_F(QuestionsTest, LiveScoreFollowsEveryChosenOption) {
  AddIds({"A", "B", "C"});
  set.Item(1)->SetCorrectAnswer(1);
  set.Item(2)->SetCorrectAnswer(2);
  set.Item(3)->SetQtype(Question::kTypedAnswer);
  set.Item(3)->SetOption1("yes;1");
  set.Item(1)->SetCurrentAnswer(1);
  EXPECT_EQ(set.CurrentScore().CorrectAnswers(), 1);
  EXPECT_EQ(set.CurrentScore().TotalQuestions(), 1);
  // The typed text alone does not refresh the score; the option number set after it does.
  set.Item(3)->SetCurrentAnswer2("Yes");
  EXPECT_EQ(set.CurrentScore().TotalQuestions(), 1);
  set.Item(3)->SetCurrentAnswer(0);
  EXPECT_EQ(set.CurrentScore().TotalQuestions(), 2);
  EXPECT_EQ(set.CurrentScore().WeightCorrect(), 2);
  EXPECT_EQ(set.NumberAnswered(), 2);
  EXPECT_EQ(set.NumberCorrect(), 2);
  EXPECT_EQ(set.NumberIncorrect(), 1);
}

TEST_F(QuestionsTest, ScoreTestCountsAnsweredAndCorrectSeparately) {
  AddIds({"single", "checkall", "survey", "typed"});
  set.Item(1)->SetCorrectAnswer(1);  // unanswered single choice: wrong, not in the totals
  Questions::QuestionPtr checkAll = set.Item(2);
  checkAll->SetQtype(Question::kCheckAll);
  checkAll->SetWeight(2);
  checkAll->SetOption1("Red;1;True<FILL>Blue;3;False");  // unanswered: earns nothing for Blue
  Questions::QuestionPtr survey = set.Item(3);
  survey->SetSurveyQuestion(1);
  survey->SetCurrentAnswer(1);
  Questions::QuestionPtr typed = set.Item(4);
  typed->SetQtype(Question::kTypedAnswer);
  typed->SetWeight(5);
  typed->SetOption1("x;4");
  typed->SetCurrentAnswer2("X");

  const Scores scores = set.ScoreTest();
  EXPECT_EQ(scores.TotalQuestions(), 1);
  EXPECT_EQ(scores.WeightTotal(), 5);
  EXPECT_EQ(scores.CorrectAnswers(), 1);
  EXPECT_EQ(scores.WrongAnswers(), 2);
  EXPECT_EQ(scores.WeightCorrect(), 4);

  // Passed with Next and nothing ticked, the check-all question is answered: Blue's 3 points are
  // earned, capped at its weight of 2, and the weight joins the total.
  checkAll->SetPassedWithNext(true);
  const Scores passed = set.ScoreTest();
  EXPECT_EQ(passed.TotalQuestions(), 2);
  EXPECT_EQ(passed.WeightTotal(), 7);
  EXPECT_EQ(passed.CorrectAnswers(), 2);
  EXPECT_EQ(passed.WeightCorrect(), 6);
  EXPECT_EQ(set.CurrentScore(), passed);
}

// A test that ran out of time with most questions left alone never scores above 100%.
TEST_F(QuestionsTest, TimedOutTestNeverScoresAboveItsPossible) {
  AddIds({"single", "checkall1", "checkall2"});
  set.Item(1)->SetCorrectAnswer(1);
  set.Item(1)->SetCurrentAnswer(1);
  for (long long position : {2, 3}) {
    set.Item(position)->SetQtype(Question::kCheckAll);
    set.Item(position)->SetOption1("Cat;1;False<FILL>Dog;1;False");
  }
  const Scores scores = set.ScoreTest();
  EXPECT_EQ(scores.WeightCorrect(), 1);
  EXPECT_EQ(scores.WeightTotal(), 1);
  EXPECT_EQ(scores.WeightPercent(), 100);
}

TEST_F(QuestionsTest, MovedSetKeepsItsQuestionsBound) {
  AddIds({"A"});
  set.Item(1)->SetCorrectAnswer(1);
  Questions moved(std::move(set));
  EXPECT_EQ(moved.Item(1)->tParent(), &moved);
  moved.Item(1)->SetCurrentAnswer(1);
  EXPECT_EQ(moved.CurrentScore().CorrectAnswers(), 1);
}

}  // namespace
}  // namespace orvane
