// Feeds arbitrary bytes to the script engine. Scripts are written by test authors and arrive
// from the server, so nothing in them may crash the test window or freeze it: the step, work
// and nesting limits must end every runaway, which the fuzzer reports as a timeout otherwise.
// The first byte picks what the rest is:
//   even: one script, evaluated as a trigger's action is;
//   odd:  a test document, whose variables and triggers are loaded and whose events are raised
//         one after the other, then its timers run for a while on a virtual clock.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/quiz/TestDocument.h"
#include "core/script/FakeScriptHost.h"
#include "core/script/ScriptEngine.h"
#include "core/script/ScriptError.h"
#include "core/script/TriggerEvent.h"
#include "core/script/VirtualClockLoop.h"

namespace {

using orvane::test::FakeScriptHost;
using orvane::test::VirtualClockLoop;
using orvane::TriggerEvent::Kind;

// Timer ticks one input may run in all, nested waits included.
constexpr long long kMaxTicks = 64;

void EvaluateAsAction(orvane::ScriptEngine& engine, std::string_view script) {
  bool waitReport = false;
  try {
    engine.EvaluateScript(script, waitReport);
  } catch (const orvane::ScriptError&) {
    // A script error ends the script, as it ends a trigger's actions.
  }
}

void RunDocument(orvane::ScriptEngine& engine, FakeScriptHost& host, VirtualClockLoop& loop,
                 std::string_view document) {
  orvane::LoadedTest loaded = orvane::LoadTestDocument(document, [] { return 0.5; });
  host.questions = std::move(loaded.QuizDat);
  host.curQuestion = host.questions.Count() > 0 ? 1 : 0;
  host.current = host.curQuestion ? host.questions.Item(1LL) : nullptr;
  for (const std::string& line : loaded.variableLines) engine.PhraseVariables(line);
  engine.PhraseTriggers(loaded.TriggerData);
  engine.RegisterTimerEvents();
  engine.StartElapsedClock();
  host.onDisplay = [&](int) {
    engine.RaiseTriggerEvent(Kind::QuestionChanges, "CurQuestion", "1");
  };
  engine.RaiseTriggerEvent(Kind::TestStart);
  engine.RaiseTriggerEvent(Kind::QuestionChanges, "CurQuestion", "1");
  engine.RaiseTriggerEvent(Kind::DisplayingQuestion, "CurQuestion", "1");
  engine.RaiseTriggerEvent(Kind::OptionSelected, "OptionClicked", "2");
  engine.RaiseTriggerEvent(Kind::ButtonClicked, "ButtonClicked", "Next");
  engine.CustomButtonClicked(1);
  engine.DialogButtonClicked(1, 1);
  engine.RaiseTriggerEvent(Kind::MessageReceived, "MsgString", "hello", "MsgUser", "bob");
  engine.RaiseTriggerEvent(Kind::HtmlLinkClicked, "Link", "code:1");
  loop.AdvanceBy(5000);
  engine.RaiseTriggerEvent(Kind::TestFinished);
  engine.UnloadEventTimers();
  engine.TestWindowClosed(host);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  FakeScriptHost host;
  VirtualClockLoop loop(kMaxTicks);
  orvane::ScriptEngine engine(host, loop, [] { return 0.25; });
  engine.SetTriggersActive(true);
  engine.TestWindowOpened();
  engine.BeginTestLoad();
  if (bytes[0] % 2 == 0) {
    EvaluateAsAction(engine, text);
  } else {
    RunDocument(engine, host, loop, text);
  }
  return 0;
}
