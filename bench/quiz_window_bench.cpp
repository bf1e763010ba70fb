// The real test window with a long exam: the generated 1,000-question document (LargeDocument.h)
// from its "TestData" message to the window's first paint, and one Next from the click to the
// next paint, on Qt's offscreen platform, signed in to a fake server over loopback as a student
// is. Beside them, as their baselines, the same steps without widgets: the core loading the
// document to its first question (what the window cannot do with less), and the core's part of
// a Next (the next position, the navigator's cells, the answered tally). The goals are a first
// paint within 100 ms and a Next within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "LargeDocument.h"
#include "RatioReporter.h"
#include "client/app/DispatchCommand.h"
#include "client/quiz/Quiz.h"
#include "core/quiz/Navigator.h"
#include "core/quiz/TestDocument.h"
#include "core/quiz/TestRun.h"
#include "core/transport/CommandMessage.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string& Document() {
  static const std::string document = orvane::bench::LargeDocument({});
  return document;
}

/// Counts the paints of the test window and of every control in it.
class PaintCounter : public QObject {
 public:
  long long Paints() const { return m_paints; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget != nullptr && qobject_cast<orvane::client::Quiz*>(widget->window()) != nullptr) {
        ++m_paints;
      }
    }
    return false;
  }

 private:
  long long m_paints = 0;
};

/// The student signed in, with the paints of his test window counted.
struct Workstation {
  Workstation() {
    if (!quiz.Start()) throw std::runtime_error("the sign-in did not complete");
    qApp->installEventFilter(&paints);
  }

  /// Dispatches "TestData" as the client does when it arrives; returns the seconds to the
  /// window's first paint.
  double OpenExam() {
    const long long before = paints.Paints();
    const auto start = Clock::now();
    orvane::client::DispatchCommand(quiz.SignIn().Client(), quiz.SignIn().Windows(),
                                    {"TestData", "", Document(), ""});
    orvane::support::WaitUntil([&] { return paints.Paints() > before; }, 5000);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  void CloseExam() {
    if (QPointer<orvane::client::Quiz> window = quiz.Window()) {
      window->close();
      orvane::support::WaitUntil([&] { return window.isNull(); }, 5000);
    }
  }

  /// Gives the question shown an answer, so that Next can be pressed.
  void Answer() {
    orvane::client::Quiz& window = *quiz.Window();
    if (window.findChild<QPushButton*>("NextQ")->isEnabled()) return;
    auto* option = window.findChild<QRadioButton*>("Option1");
    auto* typed = window.findChild<QLineEdit*>("AnswerFill");
    auto* essay = window.findChild<QPlainTextEdit*>("AnswerFillM");
    if (option->isVisibleTo(&window)) {
      option->click();
    } else if (typed->isVisibleTo(&window)) {
      typed->setText("Volga");
    } else if (essay->isVisibleTo(&window)) {
      essay->setPlainText("The axis is tilted.");
    }
  }

  /// Presses Next; returns the seconds to the window's next paint.
  double Next() {
    const long long before = paints.Paints();
    const auto start = Clock::now();
    quiz.Window()->findChild<QPushButton*>("NextQ")->click();
    orvane::support::WaitUntil([&] { return paints.Paints() > before; }, 5000);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  /// The position shown, read from the frame's caption ("Question: 2 of 1000").
  bool NearTheEnd() {
    const QString caption = quiz.Driver().FrameCaption();
    return caption.section(' ', 1, 1).toInt() >= 990;
  }

  orvane::support::QuizHarness quiz;
  PaintCounter paints;
};

Workstation& TheWorkstation() {
  static Workstation workstation;
  return workstation;
}

void BM_CoreLoadToFirstQuestion(benchmark::State& state) {
  for (auto _ : state) {
    orvane::TestRun run;
    orvane::LoadedTest loaded = orvane::LoadTestDocument(Document(), [] { return 0.5; });
    run.Start(loaded);
    run.SetCurQuestion(1);
    benchmark::DoNotOptimize(run.QuizDat().Item(1LL));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoreLoadToFirstQuestion)->Unit(benchmark::kMillisecond);

void BM_WindowTestDataToFirstPaint(benchmark::State& state) {
  Workstation& workstation = TheWorkstation();
  for (auto _ : state) {
    state.SetIterationTime(workstation.OpenExam());
    workstation.CloseExam();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowTestDataToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

/// What the core does for a Next: the next position, the navigator's cells and the answered
/// tally for the questions as they stand.
void BM_CoreNextStep(benchmark::State& state) {
  orvane::TestRun run;
  orvane::LoadedTest loaded = orvane::LoadTestDocument(Document(), [] { return 0.5; });
  run.Start(loaded);
  run.SetCurQuestion(1);
  const std::set<long long> flagged{3, 30, 300};
  for (auto _ : state) {
    if (run.OnLastPosition()) run.SetCurQuestion(1);
    run.SetCurQuestion(run.ForwardPosition());
    std::vector<orvane::NavigatorCell> cells =
        orvane::NavigatorCells(run.QuizDat(), run.CurQuestion(), flagged);
    benchmark::DoNotOptimize(cells.data());
    benchmark::DoNotOptimize(orvane::CountAnswers(run.QuizDat()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoreNextStep)->Unit(benchmark::kMicrosecond);

void BM_WindowNextToPaint(benchmark::State& state) {
  Workstation& workstation = TheWorkstation();
  workstation.OpenExam();
  for (auto _ : state) {
    if (workstation.NearTheEnd()) {
      workstation.CloseExam();
      workstation.OpenExam();
    }
    workstation.Answer();
    state.SetIterationTime(workstation.Next());
  }
  workstation.CloseExam();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowNextToPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The window runs without a display; its settings go to the harness's temporary folder.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  orvane::bench::RatioReporter reporter("items_per_second", "BM_CoreLoadToFirstQuestion",
                                        "the core loading it to question 1", "runs/s");
  reporter.CompareWith("BM_WindowNextToPaint", "BM_CoreNextStep", "the core's part of a Next");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
