#include "core/quiz/JournalRestore.h"

#include "core/quiz/SessionRecording.h"

#include "core/quiz/QuestionProgress.h"
#include "core/quiz/SessionResume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Three loaded questions as the test window has them: a single-choice one, a typed one and a
// check-all one, in the order "single,typed,check".
class JournalRestoreTest : public testing::Test {
 protected:
  void SetUp() override { Load({"single", "typed", "check"}); }

  void Load(const std::vector<std::string>& ids) {
    set = Questions();
    for (const std::string& id : ids) {
      set.AddObj("")->SetUniqID(id);
      set.AppendQuestionOrder(id);
    }
    Question& single = *set.Item(1);
    for (int option = 1; option <= 5; ++option) {
      single.SetOption(option, "Option " + std::to_string(option));
    }
    single.SetCorrectAnswer(2);
    set.Item(2)->SetQtype(Question::kTypedAnswer);
    set.Item(2)->SetOption1("Paris;1");
    set.Item(3)->SetQtype(Question::kCheckAll);
    set.Item(3)->SetOption1("Red;1;True");
  }

  // What the journal holds after the window reported these answers under the current order.
  SessionData JournalOf(const std::vector<std::pair<long long, std::string>>& answers) {
    SessionRecording journal;
    journal.SetOrder(set.QuestionOrder());
    for (const auto& [position, answer] : answers) {
      QuestionProgress progress;
      progress.position = position;
      progress.uniqID = set.Item(position)->UniqID();
      progress.answer = answer;
      journal.RecordProgress(progress);
    }
    return journal.Data();
  }

  Questions set;
};

TEST_F(JournalRestoreTest, FillsTheUnansweredQuestionsOfAFreshTest) {
  const SessionData journal = JournalOf({{1, "Option 2"}, {2, "Paris"}, {3, "Red"}, {2, "Paris"}});
  const JournalRestore plan = PlanJournalRestore(set, journal);
  EXPECT_TRUE(plan.HasAnswers());
  EXPECT_TRUE(HasAnswersToRestore(set, journal));
  EXPECT_EQ(plan.answers, (std::vector<SessionAnswer>{{"single", "Option 2", "1", false},
                                                      {"typed", "Paris", "2", false},
                                                      {"check", "Red", "3", false}}));
  EXPECT_EQ(plan.position, 2);  // the question last reported

  EXPECT_EQ(ApplyJournalRestore(set, plan, 1), 2);
  EXPECT_EQ(set.Item(1)->CurrentAnswer(), 2);
  EXPECT_EQ(set.Item(2)->CurrentAnswer2(), "Paris");
  EXPECT_EQ(set.Item(3)->CurrentAnswer2(), "Red");
  EXPECT_EQ(set.CurrentScore().CorrectAnswers(), 3);  // the live score follows
  EXPECT_EQ(set.QuestionOrder(), "single,typed,check");
  // Once restored there is nothing more to restore.
  EXPECT_FALSE(HasAnswersToRestore(set, journal));
}

TEST_F(JournalRestoreTest, NeverOverwritesAnAnswerOfTheSavedSession) {
  // The server's session, applied first, answered the typed question.
  ASSERT_EQ(
      ApplySession(set, SessionData::Parse("CurQuestion=typed\r\n\r\n\r\nx|Rome|typed|False")), 2);
  const SessionData journal = JournalOf({{2, "Paris"}, {3, "Red"}});
  const JournalRestore plan = PlanJournalRestore(set, journal);
  EXPECT_EQ(plan.answers, (std::vector<SessionAnswer>{{"check", "Red", "3", false}}));
  EXPECT_EQ(plan.position, 3);
  EXPECT_EQ(ApplyJournalRestore(set, plan, 2), 3);
  EXPECT_EQ(set.Item(2)->CurrentAnswer2(), "Rome");
  EXPECT_EQ(set.Item(3)->CurrentAnswer2(), "Red");
}

TEST_F(JournalRestoreTest, NothingToOfferWhenEveryJournalAnswerIsAnsweredAlready) {
  set.Item(1)->SetCurrentAnswer(1);
  set.Item(2)->SetCurrentAnswer2("Rome");
  EXPECT_FALSE(HasAnswersToRestore(set, JournalOf({{1, "Option 2"}, {2, "Paris"}})));
}

TEST_F(JournalRestoreTest, IgnoresUnknownQuestionsEmptyAnswersAndOptionsTheTestNoLongerHas) {
  SessionData journal = JournalOf({{2, ""}, {1, "Option 9"}});
  journal.answers.push_back({"gone", "Paris", "gone", false});
  journal.answers.push_back({"", "Paris", "9", false});
  journal.answers.push_back({"", "Paris", "", false});
  journal.curQuestion = "gone";
  const JournalRestore plan = PlanJournalRestore(set, journal);
  EXPECT_FALSE(plan.HasAnswers());
  EXPECT_FALSE(plan.position.has_value());
  EXPECT_EQ(set.Count(), 3u);  // nothing was added
  // Applied anyway, the plan shows the question the test was about to show.
  EXPECT_EQ(ApplyJournalRestore(set, plan, 3), 3);
  EXPECT_FALSE(set.Item(2)->IsAnswered());
}

TEST_F(JournalRestoreTest, CarriesTheSkippedMark) {
  SessionData journal = JournalOf({{2, "Paris"}});
  journal.answers[0].skipped = true;
  const JournalRestore plan = PlanJournalRestore(set, journal);
  ApplyJournalRestore(set, plan, 1);
  EXPECT_TRUE(set.Item(2)->Skipped());
}

TEST_F(JournalRestoreTest, APositionIsReadInTheJournalsOwnOrder) {
  // Numeric UniqIDs are named by their position; the journal was written under another order
  // than the one the test drew this time.
  Load({"10", "20", "30"});
  set.SetQuestionOrder("30,10,20");
  set.SetOrder("30,10,20");
  const SessionData journal = JournalOf({{1, "Paris"}, {2, "Option 3"}});  // "30", then "10"
  ASSERT_EQ(journal.answers[0].question, "1");
  Load({"10", "20", "30"});
  ASSERT_EQ(set.QuestionOrder(), "10,20,30");

  const JournalRestore plan = PlanJournalRestore(set, journal);
  EXPECT_EQ(plan.answers, (std::vector<SessionAnswer>{{"30", "Paris", "3", false},
                                                      {"10", "Option 3", "1", false}}));
  EXPECT_EQ(plan.position, 1);  // "10"
  ApplyJournalRestore(set, plan, 1);
  EXPECT_EQ(set.Item(3)->CurrentAnswer2(), "Paris");
  EXPECT_EQ(set.Item(1)->CurrentAnswer(), 3);
  EXPECT_EQ(set.QuestionOrder(), "10,20,30");  // the order as loaded stays
}

TEST_F(JournalRestoreTest, UniqIDNamesFindTheirQuestionUnderAnyOrder) {
  const SessionData journal = JournalOf({{2, "Paris"}});
  set.SetQuestionOrder("check,typed,single");
  set.SetOrder("check,typed,single");
  const JournalRestore plan = PlanJournalRestore(set, journal);
  EXPECT_EQ(plan.answers, (std::vector<SessionAnswer>{{"typed", "Paris", "2", false}}));
  ApplyJournalRestore(set, plan, 1);
  EXPECT_EQ(set.Item("typed")->CurrentAnswer2(), "Paris");
}

}  // namespace
}  // namespace orvane
