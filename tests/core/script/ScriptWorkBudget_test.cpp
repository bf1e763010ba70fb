// The work budget of a dispatch or tick: a runaway script is stopped with a message and the test
// goes on; all the triggers of one event share the budget; the shipped documents stay far below.

#include "DocumentFiles.h"
#include "ScriptFixture.h"
#include "core/quiz/TestDocument.h"
#include "core/script/ScriptLimits.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace orvane::test {
namespace {

/// An action that loops `passes` times over a text of `length` characters, about 4 x length
/// characters of work a pass. The body is escaped so that it runs on each pass.
std::string LoopOverText(int passes, std::size_t length) {
  return "Loop;0;ForA(1," + std::to_string(passes) + ",SBCaption%61Concatenate%61" +
         std::string(length, 'x') + "%70ForLoopIntA%61%60%60%60)";
}

/// A loop that would run for seconds without the budget.
const std::string kRunaway = LoopOverText(32767, 1600);

class ScriptWorkBudget : public ScriptFixture {
 protected:
  /// A start trigger: a loop over about a quarter of the budget, then a caption naming it.
  static std::string QuarterBudgetTrigger(int number) {
    constexpr std::size_t kLength = 1000;
    const int passes = static_cast<int>(kMaxWorkPerDispatch / (16 * kLength));
    return TriggerLine(
        "T" + std::to_string(number), "1,1", "Test starts;0;", "",
        LoopOverText(passes, kLength) + "|Done;0;SBCaption(" + std::to_string(number) + ")");
  }
};

struct RunawayCase {
  const char* name;
  /// The event entry of the runaway trigger.
  const char* event;
  /// Raises that event, or lets its timer tick, once.
  std::function<void(ScriptEngine&, VirtualClockLoop&)> raise;
};

class RunawayScripts : public ScriptWorkBudget,
                       public ::testing::WithParamInterface<RunawayCase> {};

TEST_P(RunawayScripts, AreStoppedAndTheNextEventRunsNormally) {
  Load({TriggerLine("Runaway", "1,1", GetParam().event, "", kRunaway),
        TriggerLine("Shown", "1,1", "Question shown;3;", "", "Caption;0;SBCaption(Shown)")});
  engine.StartElapsedClock();
  GetParam().raise(engine, loop);
  EXPECT_EQ(host.stoppedScripts, std::vector<std::string>{kWorkBudgetMessage});
  // The loop was cut short, not run to its end.
  EXPECT_GT(engine.LoopCounterA, 1);
  EXPECT_LT(engine.LoopCounterA, 32767);

  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(host.statusCaption, "Shown");
  EXPECT_EQ(host.stoppedScripts.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Events, RunawayScripts,
    ::testing::Values(
        RunawayCase{"StartEvent", "Test starts;0;",
                    [](ScriptEngine& engine, VirtualClockLoop&) { engine.RaiseTriggerEvent(0); }},
        RunawayCase{"PeriodicTick", "Every second;1;TimePeriodic(1)",
                    [](ScriptEngine&, VirtualClockLoop& loop) { loop.AdvanceBy(1000); }},
        RunawayCase{"ElapsedSecond", "At one second;2;1",
                    [](ScriptEngine&, VirtualClockLoop& loop) { loop.AdvanceBy(1000); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptWorkBudget, EveryTickOfARunawayTimerIsStoppedWhileTheTestGoesOn) {
  Load({TriggerLine("Runaway", "1,1", "Every second;1;TimePeriodic(1)", "", kRunaway),
        TriggerLine("Clock", "1,1", "Every second;1;TimePeriodic(1)", "",
                    "Caption;0;SBCaption(Concatenate(TimeEllapsed(),s))")});
  engine.StartElapsedClock();
  loop.AdvanceBy(3000);
  EXPECT_EQ(host.stoppedScripts.size(), 3U);
  // Each tick is a run of its own: the other timer's trigger is not charged for the runaway.
  EXPECT_EQ(host.statusCaption, "3s");
}

TEST_F(ScriptWorkBudget, OneSuchTriggerAloneStaysWithinTheBudget) {
  Load({QuarterBudgetTrigger(1)});
  engine.RaiseTriggerEvent(0);
  EXPECT_EQ(host.statusCaption, "1");
  EXPECT_TRUE(host.stoppedScripts.empty());
}

TEST_F(ScriptWorkBudget, AllTheTriggersOfOneEventShareTheBudget) {
  std::vector<std::string> lines;
  for (int number = 1; number <= 10; ++number) lines.push_back(QuarterBudgetTrigger(number));
  Load(lines);
  engine.RaiseTriggerEvent(0);
  // The first ones finished; the walk stopped inside a later one and ran none after it.
  EXPECT_NE(host.statusCaption, "");
  EXPECT_NE(host.statusCaption, "10");
  EXPECT_EQ(host.stoppedScripts, std::vector<std::string>{kWorkBudgetMessage});
}

TEST_F(ScriptWorkBudget, ADispatchRaisedByAnActionSharesTheBudgetOfTheOneThatRaisedIt) {
  std::vector<std::string> lines;
  for (int number = 1; number <= 10; ++number) {
    lines.push_back(TriggerLine("T" + std::to_string(number), "1,1", "Question shown;3;", "",
                                LoopOverText(static_cast<int>(kMaxWorkPerDispatch / 16000), 1000)));
  }
  lines.push_back(TriggerLine("Show", "1,1", "Test starts;0;", "",
                              "Show;0;ForA(1,10,JumpToQuestionIndex%611%60)"));
  Load(lines);
  host.AddQuestions(2);
  host.onDisplay = [this](int) { engine.RaiseTriggerEvent(3, "CurQuestion", "Q1"); };
  engine.RaiseTriggerEvent(0);
  // The first display's triggers spend the whole budget, so the loop shows no second question.
  EXPECT_EQ(host.stoppedScripts, std::vector<std::string>{kWorkBudgetMessage});
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "DisplayQuestion 1"), 1);
}

// Time passes in a Wait: a tick that runs meanwhile spends a budget of its own, and the waiting
// trigger goes on with what it had left.
TEST_F(ScriptWorkBudget, ATickDuringAWaitIsNotChargedToTheWaitingDispatch) {
  Load({TriggerLine("Waits", "1,1", "Test starts;0;", "",
                    "Rest;0;Wait(1500)|After;0;SBCaption(After the wait)"),
        TriggerLine("Runaway", "1,1", "Every second;1;TimePeriodic(1)", "", kRunaway)});
  engine.RaiseTriggerEvent(0);
  EXPECT_EQ(host.stoppedScripts, std::vector<std::string>{kWorkBudgetMessage});
  EXPECT_EQ(host.statusCaption, "After the wait");
}

class ShippedDocuments : public ScriptWorkBudget,
                         public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> ShippedDocumentFiles() {
  std::vector<std::string> paths = DocumentFilesIn("demo/tests");
  for (const std::string& path : DocumentFilesIn("docs/examples")) paths.push_back(path);
  return paths;
}

// The start event of every demo and example document, and a minute of its timers, with every
// dialog answered as it opens, never comes near the budget.
TEST_P(ShippedDocuments, RunTheirStartEventAndTimersWithinTheBudget) {
  LoadedTest test = LoadTestDocument(ReadDocumentFile(GetParam()), [] { return 0.0; });
  ASSERT_GT(test.QuizDat.Count(), 0U) << GetParam();
  host.questions = std::move(test.QuizDat);
  host.current = host.questions.Item(1LL);
  host.curQuestion = 1;
  host.timeLimit = test.settings.TimeLimit;
  Load(test.TriggerData, test.variableLines);
  const EventLoop::TimerId answerer = loop.StartTimer(500, [this] {
    for (int dialog = 1; dialog <= engine.DialogCount(); ++dialog) {
      if (engine.Dialog(dialog)->WaitingForInput()) engine.DialogButtonClicked(dialog, 1);
    }
  });
  engine.StartElapsedClock();
  engine.RaiseTriggerEvent(0);
  loop.AdvanceBy(60000);
  loop.StopTimer(answerer);
  EXPECT_TRUE(host.stoppedScripts.empty()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedDocuments, ::testing::ValuesIn(ShippedDocumentFiles()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& character : name) {
                             if (!std::isalnum(static_cast<unsigned char>(character))) {
                               character = '_';
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace orvane::test
