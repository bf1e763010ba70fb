// Evaluations per second of a typical trigger condition and a typical action, next to a plain
// std::string find-and-replace of a variable reference measured in the same run. The closing
// lines print each rate as a ratio of the baseline's.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

#include "../tests/core/script/FakeScriptHost.h"
#include "../tests/core/script/VirtualClockLoop.h"
#include "RatioReporter.h"
#include "core/script/ScriptEngine.h"

namespace {

using orvane::Trigger;

// The reporter divides each benchmark's items_per_second by this one's, so the name must match the
// function registered as the baseline below.
constexpr const char* kBaselineName = "BM_FindReplaceBaseline";

/// An engine on a fake window holding a ten-question test with three answers given.
struct Bench {
  Bench() : engine(host, loop, [] { return 0.5; }) {
    host.AddQuestions(10);
    // Three of the ten questions get an answer, so NumberAnswered() yields 3, the value that
    // BM_Action checks for in the caption.
    for (long long position = 1; position <= 3; ++position) {
      host.questions.Item(position)->SetCurrentAnswer(1);
    }
    engine.SetTriggersActive(true);
    engine.BeginTestLoad();
    // This defines the variables that the scripts below reference as %target% and %name%.
    engine.PhraseVariables("{VARIABLES}|:|target,2,2|:|name,2,alice");
  }

  // Builds a trigger with a single entry under "C.0" as its conditions, or under "A.0" as its
  // actions; the other list stays unset.
  static Trigger WithList(const std::string& entry, bool condition) {
    auto list = std::make_shared<Trigger::EntryList>();
    list->Add(condition ? "C.0" : "A.0", entry);
    Trigger trigger;
    if (condition) {
      trigger.SetConditions(list);
    } else {
      trigger.SetActions(list);
    }
    return trigger;
  }

  // The engine is built from host and loop, so these members must stay declared before it.
  orvane::test::FakeScriptHost host;
  orvane::test::VirtualClockLoop loop;
  orvane::ScriptEngine engine;
};

void BM_FindReplaceBaseline(benchmark::State& state) {
  const std::string script = "CompInt(CurCorrect(),Greater Than or Equal To,%target%)";
  for (auto _ : state) {
    // The copy is refreshed on every pass; otherwise only the first pass would find "%target%",
    // and the rest would time a failed search.
    std::string text = script;
    for (std::size_t at = text.find("%target%"); at != std::string::npos;
         at = text.find("%target%", at + 1)) {
      // 8 is the length of "%target%". The script has one occurrence, so each pass does one
      // replace.
      text.replace(at, 8, "2");
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FindReplaceBaseline);

void BM_Condition(benchmark::State& state) {
  Bench bench;
  const Trigger trigger = Bench::WithList(
      "Enough answered;0;CompInt(CurCorrect(),Greater Than or Equal To,%target%)", true);
  bool holds = false;
  for (auto _ : state) {
    holds = bench.engine.ConditionsTrue(trigger, "");
    benchmark::DoNotOptimize(holds);
  }
  // Only the last evaluation is checked, so a condition that was false the whole time does not
  // report a rate.
  if (!holds) state.SkipWithError("the condition did not hold");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Condition);

void BM_Action(benchmark::State& state) {
  Bench bench;
  const Trigger trigger = Bench::WithList(
      "Progress;0;If(CompStr(CurrentUser(),Equals,%name%),SBCaption(Concatenate(Answered "
      ",NumberAnswered())),DoNothing())",
      false);
  for (auto _ : state) {
    bool waitReport = false;
    bench.engine.RunActions(trigger, waitReport);
  }
  // The caption is set only when CompStr matches %name%, so "Answered 3" shows that the true
  // branch ran.
  if (bench.host.statusCaption != "Answered 3") state.SkipWithError("the action did not run");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Action);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("items_per_second", kBaselineName, "find/replace",
                                        "evaluations/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
