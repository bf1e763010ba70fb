// What one runaway document costs: ten start triggers over a 17 KB document, each looping over a
// long text, and two 1-second periodic triggers doing the same for 15 ticks. Beside them, one
// pass over the same 17 KB measured in the same run; the closing lines print each rate as a ratio
// of that pass's, so a dispatch that stops early shows as a larger ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/core/script/FakeScriptHost.h"
#include "../tests/core/script/VirtualClockLoop.h"
#include "RatioReporter.h"
#include "core/script/ScriptEngine.h"

namespace {

constexpr const char* kBaselineName = "BM_ScanDocumentBaseline";
constexpr int kStartTriggers = 10;
constexpr int kTicks = 15;

/// A trigger line whose one action loops as long as the engine lets it over a text of about
/// 1.7 KB, so ten of them make a 17 KB document. The loop body is written escaped, so that it
/// runs on each pass rather than once before the loop.
std::string RunawayTrigger(int number, const std::string& event) {
  const std::string text(1650, 'x');
  return "{TRIGGER}|:|Runaway/T" + std::to_string(number) + "|:||:|1,1|:|" + event +
         "|:||:|Loop;0;ForA(1,32767,SBCaption%61Concatenate%61" + text +
         "%70ForLoopIntA%61%60%60%60)|:|";
}

std::vector<std::string> Document(int triggers, const std::string& event) {
  std::vector<std::string> lines;
  for (int number = 1; number <= triggers; ++number) {
    lines.push_back(RunawayTrigger(number, event));
  }
  return lines;
}

std::size_t Size(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size();
  return size;
}

/// An engine on a fake window with the document loaded and its timers registered.
struct Bench {
  explicit Bench(const std::vector<std::string>& lines) : engine(host, loop, [] { return 0.5; }) {
    host.AddQuestions(2);
    engine.SetTriggersActive(true);
    engine.TestWindowOpened();
    engine.BeginTestLoad();
    engine.PhraseTriggers(lines);
    engine.RegisterTimerEvents();
  }

  orvane::test::FakeScriptHost host;
  orvane::test::VirtualClockLoop loop;
  orvane::ScriptEngine engine;
};

void BM_ScanDocumentBaseline(benchmark::State& state) {
  std::string document;
  for (const std::string& line : Document(kStartTriggers, "Test starts;0;")) document += line;
  for (auto _ : state) {
    std::string copy = document;
    benchmark::DoNotOptimize(copy.rfind('('));
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ScanDocumentBaseline);

void BM_TenStartTriggers17KB(benchmark::State& state) {
  const std::vector<std::string> lines = Document(kStartTriggers, "Test starts;0;");
  state.counters["document_bytes"] = static_cast<double>(Size(lines));
  Bench bench(lines);
  for (auto _ : state) {
    bench.engine.RaiseTriggerEvent(0);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_TenStartTriggers17KB)->Unit(benchmark::kMillisecond);

void BM_TwoPeriodicTriggers15Ticks(benchmark::State& state) {
  const std::vector<std::string> lines = Document(2, "Every second;1;TimePeriodic(1)");
  Bench bench(lines);
  for (auto _ : state) {
    bench.loop.AdvanceBy(kTicks * 1000);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_TwoPeriodicTriggers15Ticks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("items_per_second", kBaselineName, "one 17 KB scan",
                                        "runs/s");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
