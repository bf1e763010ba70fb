// A long exam on the client's side: a generated 1,000-question, 200-trigger document loaded to
// its first question, scored with every question answered, and its session text built and read
// back. Each is measured beside a baseline in the same run that does the least any
// implementation must do with the same bytes, so the ratio says how much of the time is ours:
//   - loading must at least find the lines of the document: splitting it on CR LF;
//   - scoring must at least visit every question once: summing the weights;
//   - building and reading a session must at least write or read every byte: copying the text
//     (reading must also find its lines, so it is set beside the line split of the same text).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/core/script/FakeScriptHost.h"
#include "../tests/core/script/VirtualClockLoop.h"
#include "LargeDocument.h"
#include "RatioReporter.h"
#include "core/quiz/Questions.h"
#include "core/quiz/RandomSource.h"
#include "core/quiz/SessionData.h"
#include "core/quiz/TestDocument.h"
#include "core/quiz/TestRun.h"
#include "core/script/ScriptEngine.h"

namespace {

const std::string& Document() {
  static const std::string document = orvane::bench::LargeDocument({});
  return document;
}

orvane::RandomSource FixedRandom() {
  return [] { return 0.5; };
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

/// What the test window does with a document before it shows question 1: load it, hand the
/// variable and trigger lines to the script engine, register the timers and pick position 1.
struct LoadedExam {
  LoadedExam() : engine(host, loop, FixedRandom()) {
    engine.SetTriggersActive(true);
    engine.TestWindowOpened();
  }

  void Load(std::string_view document) {
    engine.BeginTestLoad();
    orvane::LoadedTest loaded = orvane::LoadTestDocument(document, FixedRandom());
    for (const std::string& line : loaded.variableLines) engine.PhraseVariables(line);
    run.Start(loaded);
    engine.PhraseTriggers(loaded.TriggerData);
    engine.RegisterTimerEvents();
    run.SetCurQuestion(1);
  }

  orvane::test::FakeScriptHost host;
  orvane::test::VirtualClockLoop loop;
  orvane::ScriptEngine engine;
  orvane::TestRun run;
};

/// Answers every question as a student who knows the answers would.
void AnswerAll(orvane::Questions& questions) {
  for (const auto& question : questions) {
    switch (question->Qtype()) {
      case 3:
        question->SetCurrentAnswer2("Volga");
        break;
      case 4:
        question->SetCurrentAnswer2("Two,Seven,Eleven");
        break;
      case 5:
        question->SetCurrentAnswer2("The axis of the Earth has a tilt, so the sun is higher.");
        break;
      default:
        question->SetCurrentAnswer(question->IsSurveyQuestion() ? 1 : question->CorrectAnswer());
    }
  }
}

/// The session the server keeps for the answered exam: where the student is, the script's
/// variables, the order and one answer line per question.
orvane::SessionData SessionOf(const orvane::Questions& questions) {
  orvane::SessionData session;
  session.curQuestion = std::to_string(questions.Count());
  session.variables = {{"hints", "3"}, {"changes", "1207"}, {"clock", "elapsed"}};
  session.order = questions.QuestionOrder();
  for (const auto& question : questions) {
    session.answers.push_back(
        {"A", question->CurrentOption(), std::to_string(question->numb()), question->Skipped()});
  }
  return session;
}

void SetBytes(benchmark::State& state, std::size_t size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_SplitDocumentLines(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string_view> lines = SplitLines(Document());
    benchmark::DoNotOptimize(lines.data());
  }
  SetBytes(state, Document().size());
}
BENCHMARK(BM_SplitDocumentLines)->Unit(benchmark::kMicrosecond);

void BM_LoadToFirstQuestion(benchmark::State& state) {
  LoadedExam exam;
  for (auto _ : state) {
    exam.Load(Document());
    benchmark::DoNotOptimize(exam.run.QuizDat().Item(1LL));
  }
  if (exam.run.QuizDat().Count() != 1000) state.SkipWithError("the exam did not load whole");
  state.counters["document_bytes"] = static_cast<double>(Document().size());
  SetBytes(state, Document().size());
}
BENCHMARK(BM_LoadToFirstQuestion)->Unit(benchmark::kMillisecond);

void BM_SumWeights(benchmark::State& state) {
  LoadedExam exam;
  exam.Load(Document());
  const orvane::Questions& questions = exam.run.QuizDat();
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const auto& question : questions) total += question->weight();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * questions.Count()));
}
BENCHMARK(BM_SumWeights)->Unit(benchmark::kMicrosecond);

void BM_ScoreTest(benchmark::State& state) {
  LoadedExam exam;
  exam.Load(Document());
  orvane::Questions& questions = exam.run.QuizDat();
  AnswerAll(questions);
  if (questions.NumberAnswered() != static_cast<std::int16_t>(questions.Count())) {
    state.SkipWithError("not every question is answered");
  }
  for (auto _ : state) {
    orvane::Scores scores = questions.ScoreTest();
    benchmark::DoNotOptimize(scores);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * questions.Count()));
}
BENCHMARK(BM_ScoreTest)->Unit(benchmark::kMicrosecond);

/// The answered exam's session text, built once.
const std::string& SessionText() {
  static const std::string text = [] {
    LoadedExam exam;
    exam.Load(Document());
    AnswerAll(exam.run.QuizDat());
    return SessionOf(exam.run.QuizDat()).Build();
  }();
  return text;
}

void BM_CopySessionText(benchmark::State& state) {
  const std::string& text = SessionText();
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_CopySessionText)->Unit(benchmark::kMicrosecond);

void BM_SplitSessionLines(benchmark::State& state) {
  const std::string& text = SessionText();
  for (auto _ : state) {
    std::vector<std::string_view> lines = SplitLines(text);
    benchmark::DoNotOptimize(lines.data());
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_SplitSessionLines)->Unit(benchmark::kMicrosecond);

void BM_BuildSessionText(benchmark::State& state) {
  LoadedExam exam;
  exam.Load(Document());
  AnswerAll(exam.run.QuizDat());
  const orvane::SessionData session = SessionOf(exam.run.QuizDat());
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = session.Build();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["session_bytes"] = static_cast<double>(size);
  SetBytes(state, size);
}
BENCHMARK(BM_BuildSessionText)->Unit(benchmark::kMicrosecond);

void BM_ParseSessionText(benchmark::State& state) {
  const std::string& text = SessionText();
  for (auto _ : state) {
    orvane::SessionData session = orvane::SessionData::Parse(text);
    benchmark::DoNotOptimize(session.answers.data());
  }
  if (orvane::SessionData::Parse(text).answers.size() != 1000) {
    state.SkipWithError("the session did not read back whole");
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_ParseSessionText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("bytes_per_second", "BM_SplitDocumentLines",
                                        "splitting the document into lines", "MB/s", 1e-6);
  reporter.CompareWith("BM_ScoreTest", "BM_SumWeights", "summing the weights", "items_per_second");
  reporter.CompareWith("BM_BuildSessionText", "BM_CopySessionText", "copying the session text");
  reporter.CompareWith("BM_ParseSessionText", "BM_SplitSessionLines",
                       "splitting the session text into lines");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
