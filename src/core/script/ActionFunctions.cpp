/*
 * Registers the script action functions. Each is a lambda that takes the engine, the parsed
 * arguments and the caller's wait-report flag, acts through the engine or its host window, and
 * returns empty text. Control actions run nested script text through EvaluateApart. Window,
 * navigation, scoring and chat actions forward to the host. An unknown trigger or question name
 * throws ScriptError.
 */
#include "core/script/ActionFunctions.h"

#include "core/quiz/TimeLimit.h"
#include "core/script/ScriptEngine.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptFunctions.h"
#include "core/script/ScriptLimits.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace orvane {

namespace {

using Args = ScriptArguments;
// The 16-bit bounds are widened to int64 to match WholeWithin and the loop counter's type.
constexpr std::int64_t kInt16Low = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16High = std::numeric_limits<std::int16_t>::max();

// Names are matched exactly, letter case included. An unknown name gives nullopt, and BtnState and
// BtnVis then do nothing.
std::optional<TestButton> ButtonNamed(const std::string& name) {
  if (name == "Previous") return TestButton::Previous;
  if (name == "Skip") return TestButton::Skip;
  if (name == "Next") return TestButton::Next;
  if (name == "Custom1") return TestButton::Custom1;
  if (name == "Custom2") return TestButton::Custom2;
  return std::nullopt;
}

/// Evaluates a branch or body with a wait report of its own, which is then discarded.
void EvaluateApart(ScriptEngine& engine, const std::string& script) {
  // Because the flag is local, a Wait nested in a branch or loop body never sets the caller's
  // waitReport. Only a top-level Wait reports.
  bool ownReport = false;
  engine.EvaluateScript(script, ownReport);
}

/// ForA and ForB: the counter is 16-bit, which also bounds the passes of one loop.
void Loop(ScriptEngine& engine, const Args& a, std::int16_t& counter) {
  // Both ends are read within 16-bit bounds and pass is 64-bit, so pass++ cannot overflow at
  // 32767. A loop runs at most 65536 passes, and none when from exceeds to.
  const std::int64_t from = a.WholeWithin(0, kInt16Low, kInt16High);
  const std::int64_t to = a.WholeWithin(1, kInt16Low, kInt16High);
  const std::string& body = a.At(2);
  for (std::int64_t pass = from; pass <= to; ++pass) {
    // Each pass is counted with the engine before its body runs.
    engine.CountStep();
    // The counter is set before the body, so the body reads the current pass. After the loop it
    // keeps the last pass, or its old value if no pass ran.
    counter = static_cast<std::int16_t>(pass);
    EvaluateApart(engine, body);
  }
}

void CancelTransfer(ScriptEngine& engine) {
  // Jumps call this first, so a transfer under way is cancelled before the question changes.
  if (engine.Host().ReceivingData()) engine.Host().CancelTransmission();
}

void ShowQuestion(ScriptEngine& engine, int position) {
  // CurQuestion is set before the display call.
  engine.Host().SetCurQuestion(position);
  engine.Host().DisplayQuestion(position);
}

}  // namespace

void AddActionFunctions(ScriptFunctions& functions) {
  functions.Add("DoNothing", [](ScriptEngine&, const Args&, bool&) { return std::string(); });

  // Control.
  functions.Add("If", [](ScriptEngine& e, const Args& a, bool&) {
    // The condition text becomes a one-entry list under "C.1" with a "Trigger Condition;0;"
    // prefix. ConditionsTrue then decides between the branches.
    auto conditions = std::make_shared<Trigger::EntryList>();
    conditions->Add("C.1", "Trigger Condition;0;" + a.At(0));
    Trigger condition;
    condition.SetConditions(conditions);
    // A true condition runs the second argument, otherwise the third.
    EvaluateApart(e, e.ConditionsTrue(condition, "") ? a.At(1) : a.At(2));
    return std::string();
  });
  functions.Add("And2", [](ScriptEngine& e, const Args& a, bool&) {
    EvaluateApart(e, a.At(0));
    EvaluateApart(e, a.At(1));
    return std::string();
  });
  functions.Add("ForA", [](ScriptEngine& e, const Args& a, bool&) {
    Loop(e, a, e.LoopCounterA);
    return std::string();
  });
  functions.Add("ForB", [](ScriptEngine& e, const Args& a, bool&) {
    Loop(e, a, e.LoopCounterB);
    return std::string();
  });
  functions.Add("Wait", [](ScriptEngine& e, const Args& a, bool& waitReport) {
    // The delay is read between 1 and kMaxWaitMilliseconds milliseconds.
    e.WaitTime(static_cast<int>(a.WholeWithin(0, 1, kMaxWaitMilliseconds)));
    waitReport = true;
    return std::string();
  });
  functions.Add("TrigState", [](ScriptEngine& e, const Args& a, bool&) {
    std::string name = a.At(1);
    // "[This Trigger]" names the trigger now running, and throws when none is.
    if (name == "[This Trigger]") {
      if (!e.CurrentTrigger()) throw ScriptError("No trigger is running");
      name = e.CurrentTrigger()->Caption();
    }
    const Triggers::TriggerPtr trigger = e.Trig().KeyByName(name);
    if (!trigger) throw ScriptError("No trigger is named \"" + name + "\"");
    // Any first argument other than "Enable" disables the trigger.
    trigger->SetTEnabled(a.At(0) == "Enable");
    return std::string();
  });
  functions.Add("RunTrig", [](ScriptEngine& e, const Args& a, bool&) {
    const Triggers::TriggerPtr trigger = e.Trig().KeyByName(a.At(0));
    if (!trigger) throw ScriptError("No trigger is named \"" + a.At(0) + "\"");
    e.RunTriggerByName(trigger, a.At(1));
    return std::string();
  });

  // The test window.
  functions.Add("DispMessage", [](ScriptEngine& e, const Args& a, bool&) {
    e.Host().ShowMessage(a.Unquoted(0));
    return std::string();
  });
  functions.Add("SetTimer", [](ScriptEngine& e, const Args& a, bool&) {
    // The same 16-bit limit goes to the settings and the label. The prompt is shown only with
    // "Show", but the timer starts either way.
    const auto limit = static_cast<int>(a.WholeWithin(0, kInt16Low, kInt16High));
    e.Host().SetTimeLimit(limit);
    e.Host().SetLimitLabel(std::to_string(limit));
    if (a.At(1) == "Show") e.Host().ShowNotice(TimeLimitPrompt(limit));
    e.Host().StartLimitTimer();
    return std::string();
  });
  functions.Add("SetMaxQuestions", [](ScriptEngine& e, const Args& a, bool&) {
    e.Host().SetMustAnswer(static_cast<int>(a.WholeWithin(0, kInt16Low, kInt16High)));
    return std::string();
  });
  functions.Add("BtnState", [](ScriptEngine& e, const Args& a, bool&) {
    const bool enable = a.At(0) == "Enable";
    if (const std::optional<TestButton> button = ButtonNamed(a.At(1))) {
      e.Host().SetButtonEnabled(*button, enable);
    }
    return std::string();
  });
  functions.Add("BtnVis", [](ScriptEngine& e, const Args& a, bool&) {
    const bool show = a.At(0) == "Show";
    if (const std::optional<TestButton> button = ButtonNamed(a.At(1))) {
      e.Host().SetButtonVisible(*button, show);
    }
    return std::string();
  });
  functions.Add("SBCaption", [](ScriptEngine& e, const Args& a, bool&) {
    e.Host().SetStatusCaption(a.Unquoted(0));
    return std::string();
  });
  functions.Add("GetImage", [](ScriptEngine& e, const Args& a, bool&) {
    e.Host().RetrieveImage(a.Unquoted(0));
    return std::string();
  });

  // Navigation and questions.
  functions.Add("JumpToQuestion", [](ScriptEngine& e, const Args& a, bool&) {
    CancelTransfer(e);
    // Looked up by the first argument as a key, then shown at that question's numb position.
    const std::shared_ptr<Question> question = e.Host().QuizDat().Item(std::string_view(a.At(0)));
    if (!question) throw ScriptError("No question is listed under \"" + a.At(0) + "\"");
    ShowQuestion(e, question->numb());
    return std::string();
  });
  functions.Add("JumpToQuestionIndex", [](ScriptEngine& e, const Args& a, bool&) {
    CancelTransfer(e);
    const auto count = static_cast<std::int64_t>(e.Host().QuizDat().Count());
    // A position past the end goes to the last question, so with 3 questions 7 gives 3. Zero, a
    // negative index or a test with no questions leaves position below 1, which throws.
    const std::int64_t position = std::min(a.Whole(0), count);
    if (position < 1) throw ScriptError("The test has no question " + std::to_string(position));
    ShowQuestion(e, static_cast<int>(position));
    return std::string();
  });
  functions.Add("RemoveWrongAnswer", [](ScriptEngine& e, const Args& a, bool&) {
    e.RemoveWrongAnswer(a.Whole(0));
    return std::string();
  });

  // Scoring and the session.
  functions.Add("ScoreTest", [](ScriptEngine& e, const Args&, bool&) {
    e.Host().ScoreIt();
    return std::string();
  });
  functions.Add("SetCustomScore", [](ScriptEngine& e, const Args& a, bool&) {
    e.Host().SetCustomScore(a.Unquoted(0));
    return std::string();
  });
  functions.Add("SaveSession", [](ScriptEngine& e, const Args&, bool&) {
    e.Host().SaveSessionAndClose();
    return std::string();
  });
  functions.Add("RemoveAuth", [](ScriptEngine& e, const Args&, bool&) {
    e.Host().RemoveAuthorization();
    return std::string();
  });

  // Chat.
  functions.Add("ChatOpen", [](ScriptEngine& e, const Args& a, bool&) {
    const std::string channel = a.Unquoted(0);
    // An open channel is focused, otherwise it is opened. LastChatChannel is set in both cases.
    if (e.Host().IsChannelOpen(channel)) {
      e.Host().FocusChatChannel(channel);
    } else {
      e.Host().OpenChatChannel(channel);
    }
    e.LastChatChannel = channel;
    return std::string();
  });
  functions.Add("ChatClose", [](ScriptEngine& e, const Args& a, bool&) {
    const std::string channel = a.Unquoted(0);
    // LastChatChannel changes only when the channel was open to be closed.
    if (e.Host().IsChannelOpen(channel)) {
      e.Host().CloseChatChannel(channel);
      e.LastChatChannel = channel;
    }
    return std::string();
  });
  functions.Add("ChatMessage", [](ScriptEngine& e, const Args& a, bool&) {
    const std::string channel = a.Unquoted(0);
    const std::string sender = a.Unquoted(1);
    const std::string text = a.Unquoted(2);
    // The channel is opened first when needed, so the message always has a channel to land in.
    if (!e.Host().IsChannelOpen(channel)) e.Host().OpenChatChannel(channel);
    e.Host().AddChat(channel, sender, text);
    e.LastChatChannel = channel;
    return std::string();
  });
}

}  // namespace orvane
