#include "core/script/ScriptEngine.h"

#include "core/quiz/DocumentMarkers.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptEvaluator.h"
#include "core/script/ScriptFunctions.h"
#include "core/script/ScriptLimits.h"
#include "core/script/ScriptText.h"
#include "core/script/TriggerEvent.h"
#include "core/transport/Commands.h"
#include "core/util/Stopwatch.h"
#include "core/util/TextUtil.h"
#include "core/util/TextValues.h"

#include <utility>

namespace orvane {

/// One run of a script (a trigger in a dispatch, a timer tick) gets its own step budget; the
/// budget of a run it interrupts (a dispatch inside a Wait) is given back when it ends.
class ScriptEngine::RunScope {
 public:
  explicit RunScope(ScriptEngine& engine) : m_engine(engine), m_saved(engine.m_steps) {
    engine.m_steps = 0;
    ++engine.m_runScopes;
  }
  ~RunScope() {
    m_engine.m_steps = m_saved;
    --m_engine.m_runScopes;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  ScriptEngine& m_engine;
  std::size_t m_saved;
};

/// Counts nested evaluations, so recursion through RunTrig, branches and nested dispatches ends.
class ScriptEngine::DepthGuard {
 public:
  explicit DepthGuard(ScriptEngine& engine) : m_engine(engine) {
    if (engine.m_depth >= kMaxNestingDepth) {
      throw ScriptError("Scripts nest more than " + std::to_string(kMaxNestingDepth) + " deep");
    }
    // An evaluation begun outside any run (by the window itself) is a run of its own.
    if (engine.m_depth == 0 && engine.m_runScopes == 0) engine.m_steps = 0;
    ++engine.m_depth;
  }
  ~DepthGuard() { --m_engine.m_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  ScriptEngine& m_engine;
};

/// One event dispatch or timer tick, with the dispatches its scripts raise at once (a question
/// shown by an action): they share one work budget, so a runaway cannot start over in a nested
/// dispatch. The window hears once, when the outermost ends, that its scripts were stopped.
class ScriptEngine::WorkScope {
 public:
  explicit WorkScope(ScriptEngine& engine) : m_engine(engine) {
    if (engine.m_workScopes++ == 0) engine.m_work.Restart();
  }
  ~WorkScope() {
    if (--m_engine.m_workScopes == 0 && m_engine.m_work.Exhausted() && m_engine.m_host) {
      m_engine.m_host->ScriptsStopped(kWorkBudgetMessage);
    }
  }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

 private:
  ScriptEngine& m_engine;
};

/// A nested event loop (a Wait, a dialog waiting for its button) lets time pass: what runs in it
/// is a dispatch or tick of its own, and the interrupted one goes on with what it had left.
class ScriptEngine::SuspendedWork {
 public:
  explicit SuspendedWork(ScriptEngine& engine)
      : m_engine(engine), m_saved(engine.m_work), m_savedScopes(engine.m_workScopes) {
    engine.m_workScopes = 0;
  }
  ~SuspendedWork() {
    m_engine.m_work = m_saved;
    m_engine.m_workScopes = m_savedScopes;
  }
  SuspendedWork(const SuspendedWork&) = delete;
  SuspendedWork& operator=(const SuspendedWork&) = delete;

 private:
  ScriptEngine& m_engine;
  WorkBudget m_saved;
  int m_savedScopes;
};

namespace {

/// The entries of a "|"-joined list under "<prefix>.<index>"; empty pieces are left out (a
/// well-formed list has none), their index still counted.
Trigger::EntryListPtr MakeEntryList(std::string_view joined, std::string_view prefix) {
  auto list = std::make_shared<Trigger::EntryList>();
  if (joined.empty()) return list;
  const std::vector<std::string> pieces = Split(joined, "|");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].empty()) list->Add(std::string(prefix) + std::to_string(i), pieces[i]);
  }
  return list;
}

/// The event kind of an entry; none when field 2 is not a whole number, so a malformed entry
/// matches no kind instead of stopping every dispatch.
std::optional<int> EntryKind(const std::string& entry) {
  return ReadRounded<std::int16_t>(Trigger::EntryField(entry, 2));
}

std::string StackKey(int position, int kind) {
  return std::to_string(position) + "," + std::to_string(kind);
}

bool ComparisonHolds(const std::string& left, const std::string& op, const std::string& right) {
  if (op == "Equals") return left == right;
  if (op == "Not Equal") return left != right;
  if (op == "Contains") return left.find(right) != std::string::npos;
  if (op == "Does Not Contain") return left.find(right) == std::string::npos;
  if (op == "Greater Than") return left > right;
  if (op == "Greater Than or Equal To") return left >= right;
  if (op == "Less Than") return left < right;
  if (op == "Less Than or Equal To") return left <= right;
  return false;
}

}  // namespace

ScriptEngine::ScriptEngine(EventLoop& loop, RandomSource random)
    : m_loop(loop), m_random(std::move(random)) {}

ScriptEngine::ScriptEngine(ScriptHost& host, EventLoop& loop, RandomSource random)
    : m_host(&host), m_loop(loop), m_random(std::move(random)) {}

ScriptEngine::~ScriptEngine() {
  UnloadEventTimers();
  StopContinuation();
}

void ScriptEngine::TestWindowOpened(ScriptHost& host) {
  m_host = &host;
  TestWindowOpened();
}

void ScriptEngine::TestWindowOpened() {
  m_dispatchPosition = -1;
  UnloadEventTimers();
  m_stoppedElapsed = 0;
  StopContinuation();
  m_eventStackData.Clear();
}

void ScriptEngine::TestWindowClosed(const ScriptHost& host) {
  if (m_host != &host) return;
  UnloadEventTimers();
  StopContinuation();
  m_eventStackData.Clear();
  m_host = nullptr;
}

void ScriptEngine::BeginTestLoad() {
  UnloadEventTimers();
  m_triggers.Clear();
  m_variables.Clear();
  m_dialogs.clear();
  m_elapsedRegistrations.clear();
}

void ScriptEngine::PhraseVariables(std::string_view line) {
  const std::vector<std::string> fields = Split(line, kElementSeparator);
  for (std::size_t i = 1; i < fields.size(); ++i) {
    if (fields[i].empty()) continue;
    const std::vector<std::string> parts = Split(fields[i], ",");
    const std::int64_t type =
        parts.size() > 1 ? ReadIntegerPart<std::int64_t>(parts[1]).value_or(0) : 0;
    std::string value = parts.size() > 2 ? parts[2] : std::string();
    if (type == 5) {
      m_dialogs.push_back(std::make_unique<CustomDialog>(DialogCount() + 1));
      value = std::to_string(DialogCount());
    }
    try {
      m_variables.DefineVariable(type, parts[0], std::move(value));
    } catch (const ScriptError&) {
      // A definition without a name, or one clashing in letter case only, is dropped.
    }
  }
}

void ScriptEngine::PhraseTriggers(const std::vector<std::string>& lines) {
  int counter = 0;
  for (const std::string& line : lines) {
    std::vector<std::string> fields = Split(line, kElementSeparator);
    if (fields.size() < kTriggerLineFields) fields.resize(kTriggerLineFields);
    AddTrigger(fields[kTriggerNameField], fields[kTriggerCommentsField], fields[kTriggerFlagsField],
               "T." + std::to_string(counter), fields[kTriggerEventsField],
               fields[kTriggerConditionsField], fields[kTriggerActionsField]);
    ++counter;
  }
}

void ScriptEngine::AddTrigger(std::string_view tName, std::string_view tComments,
                              std::string_view tFlags, std::string_view tKey,
                              std::string_view tEvents, std::string_view tConditions,
                              std::string_view tActions) {
  const Triggers::TriggerPtr trigger =
      m_triggers.Add(MakeEntryList(tEvents, "E."), MakeEntryList(tConditions, "C."),
                     MakeEntryList(tActions, "A."), tKey);
  if (!trigger) return;
  const std::size_t slash = tName.find('/');
  if (slash == std::string_view::npos) {
    trigger->SetFolder("General");
    trigger->SetCaption(std::string(tName));
  } else {
    trigger->SetFolder(std::string(tName.substr(0, slash)));
    trigger->SetCaption(std::string(tName.substr(slash + 1)));
  }
  trigger->SetFlags(std::string(tFlags));
  trigger->SetKey(std::string(tKey));
  trigger->SetComments(std::string(tComments));
}

// ---- Timers -------------------------------------------------------------------------------

void ScriptEngine::RegisterTimerEvents() {
  // Evaluating a parameter may open a nested loop in which another test is loaded, so the walk
  // holds its own references to the triggers and their lists.
  const std::vector<Triggers::TriggerPtr> triggers(m_triggers.begin(), m_triggers.end());
  for (const Triggers::TriggerPtr& trigger : triggers) {
    const Trigger::EntryListPtr events = trigger->Events();
    if (!events) continue;
    for (const auto& entry : *events) {
      const std::optional<int> kind = EntryKind(entry.value);
      // Two different kinds: clang-tidy takes std::optional's comparison template for one side.
      // NOLINTNEXTLINE(misc-redundant-expression)
      if (kind != TriggerEvent::Periodic && kind != TriggerEvent::ElapsedTime) continue;
      // An entry whose parameter cannot be evaluated registers nothing; the others still do.
      try {
        RunScope scope(*this);
        bool waitReport = false;
        const std::string noSecs = EvaluateScript(Trigger::EntryField(entry.value, 3), waitReport);
        if (kind == TriggerEvent::Periodic) {
          AddEventTimer(noSecs, trigger);
        } else {
          AddEventEllapsedTimer(noSecs, trigger);
        }
      } catch (const ScriptError&) {
      }
    }
  }
}

void ScriptEngine::AddEventTimer(const std::string& noSecs, const Triggers::TriggerPtr& trigger) {
  const std::optional<double> seconds = ReadNumber(noSecs);
  if (!seconds) throw ScriptError("\"" + noSecs + "\" is not a number of seconds");
  const double milliseconds = RoundToWhole(*seconds * 1000.0);
  // A timer of 0 ms or less never ticks; one longer than a day is not started either.
  if (!(milliseconds >= 1 && milliseconds <= static_cast<double>(kMaxPeriodicMilliseconds))) {
    return;
  }
  m_periodicTimers.push_back(m_loop.StartTimer(static_cast<int>(milliseconds),
                                               [this, trigger] { PeriodicTick(trigger); }));
}

void ScriptEngine::AddEventEllapsedTimer(const std::string& noSecs,
                                         const Triggers::TriggerPtr& trigger) {
  m_elapsedRegistrations.push_back(ElapsedRegistration{trigger, noSecs});
}

void ScriptEngine::PeriodicTick(Triggers::TriggerPtr trigger) {
  if (m_host == nullptr) return;
  try {
    WorkScope work(*this);
    RunScope scope(*this);
    if (ConditionsTrue(*trigger, "")) {
      bool waitReport = false;
      RunActions(*trigger, waitReport);
    }
  } catch (const ScriptError&) {
    // The tick's run of the trigger ends here; the timer goes on.
  }
}

void ScriptEngine::StartElapsedClock(long long fromSeconds) {
  if (m_elapsedTimer) return;
  if (fromSeconds < 0) fromSeconds = 0;
  m_elapsedStartMs = m_loop.NowMs() - fromSeconds * 1000;
  m_elapsedFired = fromSeconds;
  m_elapsedTimer = m_loop.StartTimer(1000, [this] { ElapsedTick(); });
}

long long ScriptEngine::ElapsedSeconds() const {
  if (!m_elapsedTimer) return m_stoppedElapsed;
  return WholeSecondsBetween(m_elapsedStartMs, m_loop.NowMs());
}

std::string ScriptEngine::EventEllapsedTime() const {
  return std::to_string(ElapsedSeconds());
}

void ScriptEngine::ElapsedTick() {
  if (m_host == nullptr) return;
  // Seconds that passed while a tick was held back (a box opened by an elapsed-time trigger)
  // still run their triggers, late and in order, instead of never.
  const long long now = ElapsedSeconds();
  WorkScope work(*this);
  while (m_elapsedFired < now && m_elapsedTimer && !m_work.Exhausted()) {
    ++m_elapsedFired;
    const std::string second = FormatNumber(static_cast<double>(m_elapsedFired));
    // A trigger may load another test (and so empty the registrations) while this walk runs.
    const std::vector<ElapsedRegistration> registrations = m_elapsedRegistrations;
    for (const ElapsedRegistration& registration : registrations) {
      if (registration.atTime != second) continue;
      if (m_work.Exhausted()) break;
      try {
        RunScope scope(*this);
        bool waitReport = false;
        RunActions(*registration.trigger, waitReport);
      } catch (const ScriptError&) {
      }
    }
  }
}

void ScriptEngine::UnloadEventTimers() {
  for (EventLoop::TimerId timer : m_periodicTimers) m_loop.StopTimer(timer);
  m_periodicTimers.clear();
  if (m_elapsedTimer) {
    m_stoppedElapsed = ElapsedSeconds();
    m_loop.StopTimer(*m_elapsedTimer);
  }
  m_elapsedTimer.reset();
}

// ---- Dispatch ------------------------------------------------------------------------------

bool ScriptEngine::RaiseTriggerEvent(int kind, std::string_view name1, std::string_view value1,
                                     std::string_view name2, std::string_view value2,
                                     std::string_view name3, std::string_view value3,
                                     int startAfter) {
  if (!m_triggersActive || m_host == nullptr) return false;
  WorkScope work(*this);
  m_dispatchEvent = kind;
  const std::array<std::pair<std::string_view, std::string_view>, 3> pairs = {
      {{name1, value1}, {name2, value2}, {name3, value3}}};
  for (const auto& [name, value] : pairs) {
    if (!name.empty() && !value.empty()) SetRuntimeValue(name, std::string(value));
  }
  m_dispatchValues = {std::string(value1), std::string(value2), std::string(value3)};
  const std::string firstValue(value1);

  const Triggers dispatchList = TriggersForEvent(kind);
  bool result = false;
  m_dispatchPosition = 0;
  for (std::size_t index = 1; index <= dispatchList.Count(); ++index) {
    const int position = static_cast<int>(index);
    m_dispatchPosition = position;
    if (startAfter >= position) continue;
    const Triggers::TriggerPtr trigger = dispatchList.Item(index);
    RunScope scope(*this);
    // A test that fails with an error counts as passed.
    bool passed = true;
    try {
      const bool enabled = trigger->tEnabled();
      const bool holds = ConditionsTrue(*trigger, "");
      passed = enabled && holds;
    } catch (const ScriptError&) {
    }
    // A test that failed for want of budget is no pass: the whole walk stops.
    if (m_work.Exhausted()) break;
    if (!passed) continue;
    try {
      passed = EventParamsMatch(*trigger, firstValue);
    } catch (const ScriptError&) {
      passed = true;
    }
    if (!passed) continue;

    result = true;
    m_currentTrigger = trigger;
    bool waited = false;
    try {
      RunActions(*trigger, waited);
    } catch (const ScriptError&) {
      // The rest of this trigger's actions is abandoned; the walk goes on.
    }
    if (waited) {
      // The triggers behind this one were run by the continuation while it waited.
      m_eventStackData.Remove(StackKey(position, kind));
      if (m_eventStackData.Empty()) StopContinuation();
      break;
    }
    if (m_work.Exhausted()) break;
  }
  m_dispatchPosition = 0;
  if (m_activeWaits == 0) {
    // With no wait running no continuation can be due; an entry left now would stop every later
    // Wait of the test from scheduling one.
    m_eventStackData.Clear();
    StopContinuation();
  }
  return result;
}

Triggers ScriptEngine::TriggersForEvent(int kind) const {
  Triggers list;
  for (const Triggers::TriggerPtr& trigger : m_triggers) {
    if (!trigger->Events()) continue;
    for (const auto& entry : *trigger->Events()) {
      if (EntryKind(entry.value) != kind) continue;
      auto copy = std::make_shared<Trigger>();
      copy->SetEvents(trigger->Events());
      copy->SetConditions(trigger->Conditions());
      copy->SetActions(trigger->actions());
      copy->SetCaption(trigger->Caption());
      copy->SetFlags(trigger->flags());
      const std::string key = "T." + std::to_string(list.Count() + 1);
      copy->SetKey(key);
      list.AddExisting(copy, key);
    }
  }
  return list;
}

bool ScriptEngine::EventParamsMatch(const Trigger& trigger, const std::string& value1) {
  bool match = true;
  if (!trigger.Events()) return match;
  for (const auto& entry : *trigger.Events()) {
    const std::string parameter = Unquote(Trigger::EntryField(entry.value, 3));
    const std::size_t open = parameter.find('(');
    const std::size_t close = CloseParenAtDepth(parameter, 0);
    if (open == std::string::npos || close == std::string::npos || close < open) {
      throw ScriptError("The event parameter \"" + parameter + "\" has no \"(...)\" part");
    }
    const std::string inner = parameter.substr(open + 1, close - open - 1);
    const std::string kind = Trigger::EntryField(entry.value, 2);
    // The kind is compared as it is written in the entry.
    if (kind == std::to_string(TriggerEvent::ButtonClicked)) {
      bool waitReport = false;
      if (EvaluateScript(inner, waitReport) != value1) match = false;
    } else if (kind == std::to_string(TriggerEvent::MessageReceived)) {
      if (value1.find(inner) == std::string::npos) match = false;
    } else if (kind == std::to_string(TriggerEvent::Unused)) {
      if (value1.find(parameter) == std::string::npos) match = false;
    } else if (kind == std::to_string(TriggerEvent::DisplayingQuestion) ||
               kind == std::to_string(TriggerEvent::HtmlLinkClicked)) {
      if (inner != value1) match = false;
    }
  }
  return match;
}

void ScriptEngine::WaitTime(int milliseconds) {
  auto done = std::make_shared<bool>(false);
  auto timer = std::make_shared<EventLoop::TimerId>();
  *timer = m_loop.StartTimer(milliseconds, [this, done, timer] {
    *done = true;
    m_loop.StopTimer(*timer);
  });
  // Only a wait inside a running dispatch walk has later triggers to hand to a continuation.
  if (m_eventStackData.Empty() && m_dispatchPosition > 0) {
    m_eventStackData.Add(StackKey(m_dispatchPosition, m_dispatchEvent), "Yes");
    StopContinuation();
    m_newEventStack = m_loop.StartTimer(1, [this] { ContinuationTick(); });
  }
  ++m_activeWaits;
  const SuspendedWork suspended(*this);
  m_loop.RunUntil([done] { return *done; });
  --m_activeWaits;
  m_loop.StopTimer(*timer);
}

void ScriptEngine::ContinuationTick() {
  StopContinuation();
  // The waiting trigger may have finished first (a wait as short as this tick).
  if (m_eventStackData.Empty()) return;
  const std::array<std::string, 3> values = m_dispatchValues;
  RaiseTriggerEvent(m_dispatchEvent, "", values[0], "", values[1], "", values[2],
                    m_dispatchPosition);
}

void ScriptEngine::StopContinuation() {
  if (m_newEventStack) m_loop.StopTimer(*m_newEventStack);
  m_newEventStack.reset();
}

void ScriptEngine::CustomButtonClicked(int number) {
  const std::string name = "Custom" + std::to_string(number);
  SetRuntimeValue("ButtonClicked", name);
  RaiseTriggerEvent(TriggerEvent::ButtonClicked, "ButtonClicked", name);
}

void ScriptEngine::DialogButtonClicked(int dialogId, int button) {
  CustomDialog* dialog = Dialog(dialogId);
  if (dialog == nullptr || m_host == nullptr) return;
  m_host->HideCustomDialog(*dialog);
  RaiseTriggerEvent(TriggerEvent::ButtonClicked, "ButtonClicked",
                    CustomDialog::ButtonName(dialogId, button));
  // The triggers of the click may have replaced the dialog.
  if (CustomDialog* current = Dialog(dialogId)) current->HideDialog();
}

void ScriptEngine::DialogClosedByUser(int dialogId) {
  if (CustomDialog* dialog = Dialog(dialogId)) dialog->HideDialog();
}

// ---- Evaluation ----------------------------------------------------------------------------

std::string ScriptEngine::EvaluateScript(std::string_view text, bool& waitReport) {
  DepthGuard guard(*this);
  // An evaluation begun outside any dispatch or tick (by the window itself) is one of its own.
  WorkScope work(*this);
  const ScriptEvaluator evaluator(
      [this](const std::string& name, const std::string& argumentText, bool& report) {
        return CallScriptFunction(name, argumentText, report);
      },
      m_variables, m_work);
  return evaluator.EvaluateScript(std::string(text), waitReport);
}

void ScriptEngine::CountStep() {
  if (++m_steps > kMaxStepsPerRun) {
    throw ScriptError("The script ran more than " + std::to_string(kMaxStepsPerRun) + " steps");
  }
}

std::string ScriptEngine::CallScriptFunction(const std::string& name,
                                             const std::string& argumentText, bool& waitReport) {
  CountStep();
  if (name == "SetVar") {
    const std::vector<std::string> pieces = Split(argumentText, ",");
    if (pieces.size() < 2) throw ScriptError("SetVar needs a name and a value");
    SetVar(pieces[0], pieces[1]);
    return std::string();
  }
  const std::string arguments =
      name == "If" || name == "And2" ? argumentText : m_variables.SubstituteVariables(argumentText);
  const ScriptFunctions::Handler handler = ScriptFunctions::All().Find(name);
  if (handler == nullptr) return std::string();
  return handler(*this, ScriptArguments(SplitArguments(arguments)), waitReport);
}

bool ScriptEngine::ConditionsTrue(const Trigger& trigger, std::string_view mode) {
  const std::size_t count = trigger.Conditions() ? trigger.Conditions()->Count() : 0;
  const std::size_t needed = mode == "OR" ? 1 : count;
  if (needed == 0) return true;
  std::size_t holding = 0;
  const Trigger::EntryListPtr conditions = trigger.Conditions();
  for (const auto& entry : *conditions) {
    bool waitReport = false;
    const std::string triple = EvaluateScript(Trigger::EntryField(entry.value, 3), waitReport);
    const std::vector<std::string> parts = Split(triple, ",");
    if (parts.size() < 3) throw ScriptError("\"" + triple + "\" is not a comparison");
    if (ComparisonHolds(parts[0], parts[1], parts[2])) ++holding;
  }
  return holding >= needed;
}

void ScriptEngine::RunActions(const Trigger& trigger, bool& waitReport) {
  if (!trigger.actions()) return;
  // The list is shared with the loaded trigger and never changes during a test, but a trigger
  // may load a new test; holding the list keeps it alive to the end of this run.
  const Trigger::EntryListPtr actions = trigger.actions();
  for (const auto& entry : *actions) {
    EvaluateScript(Trigger::EntryField(entry.value, 3), waitReport);
  }
}

void ScriptEngine::RunTriggerByName(const Triggers::TriggerPtr& trigger, std::string_view mode) {
  const bool holds = ConditionsTrue(*trigger, "");
  if ((holds && mode == "Check") || mode == "Ignore") {
    m_currentTrigger = trigger;
    bool waitReport = false;
    RunActions(*trigger, waitReport);
  }
}

// ---- Values --------------------------------------------------------------------------------

void ScriptEngine::SetRuntimeValue(std::string_view name, std::string value) {
  m_runtimeValues.Remove(name);
  m_runtimeValues.Add(name, std::move(value));
}

std::string ScriptEngine::GetRuntimeValue(std::string_view name) const {
  const std::string* value = m_runtimeValues.Item(name);
  return value == nullptr ? std::string() : *value;
}

void ScriptEngine::SetVar(const std::string& name, const std::string& value) {
  m_variables.SetVariableValue(name, value);
  m_host->SendData(kVariableChangeCommand, name, value);
}

void ScriptEngine::RemoveWrongAnswer(std::int64_t count) {
  for (std::int64_t pass = 0; pass < count; ++pass) {
    CountStep();
    const std::shared_ptr<Question> question = m_host->CurQ();
    if (!question) throw ScriptError("No question is displayed");
    std::vector<int> wrong;
    for (int option = 1; option <= Question::kOptionCount; ++option) {
      if (option != question->CorrectAnswer() && !question->OptionByNumber(option).empty()) {
        wrong.push_back(option);
      }
    }
    if (wrong.empty()) throw ScriptError("No wrong option is left to remove");
    const double drawn = RoundToWhole(m_random() * static_cast<double>(wrong.size())) + 1;
    const std::size_t pick = drawn >= static_cast<double>(wrong.size()) || !(drawn >= 1)
                                 ? wrong.size()
                                 : static_cast<std::size_t>(drawn);
    question->SetOption(wrong[pick - 1], std::string());
    m_host->DisplayQuestion(m_host->CurQuestion());
    m_host->ClearOptions();
  }
}

// ---- Dialogs -------------------------------------------------------------------------------

CustomDialog* ScriptEngine::Dialog(std::int64_t index) {
  return index >= 1 && index <= DialogCount() ? m_dialogs[static_cast<std::size_t>(index - 1)].get()
                                              : nullptr;
}

CustomDialog& ScriptEngine::DialogOrFail(std::int64_t index) {
  CustomDialog* dialog = Dialog(index);
  if (dialog == nullptr) throw ScriptError("No dialog " + std::to_string(index));
  return *dialog;
}

void ScriptEngine::ClearCustomDialog(std::int64_t index) {
  CustomDialog& old = DialogOrFail(index);
  if (old.WaitingForInput()) m_host->HideCustomDialog(old);
  auto replacement = std::make_unique<CustomDialog>(static_cast<int>(index));
  m_dialogs[static_cast<std::size_t>(index - 1)] = std::move(replacement);
  m_host->CustomDialogChanged(*m_dialogs[static_cast<std::size_t>(index - 1)]);
  const std::string mark = "Dialog[" + std::to_string(index) + "]";
  std::vector<std::string> cleared;
  for (const auto& entry : m_variables) {
    if (entry.value.value.find(mark) != std::string::npos) cleared.push_back(entry.value.name);
  }
  for (const std::string& name : cleared) m_variables.SetVariableValue(name, std::string());
  SetRuntimeValue("ButtonClicked", std::string());
}

void ScriptEngine::ShowCustomDialog(std::int64_t index, std::string_view showIt) {
  CustomDialog& dialog = DialogOrFail(index);
  if (showIt != "Show") {
    dialog.HideDialog();
    m_host->HideCustomDialog(dialog);
    return;
  }
  dialog.ShowDialog();
  m_host->ShowCustomDialog(dialog);
  const SuspendedWork suspended(*this);
  // Looked up on every pass: a cleared dialog is a new one, and a new test has none.
  m_loop.RunUntil([this, index] {
    const CustomDialog* current = Dialog(index);
    return current == nullptr || !current->WaitingForInput();
  });
}

void ScriptEngine::CustomDialogTitle(std::int64_t index, std::string title) {
  CustomDialog& dialog = DialogOrFail(index);
  dialog.SetTitle(std::move(title));
  m_host->CustomDialogChanged(dialog);
}

void ScriptEngine::CreateButtonDialog(std::int64_t index, std::string caption) {
  CustomDialog& dialog = DialogOrFail(index);
  const int button = dialog.AddButton(std::move(caption));
  m_host->CustomDialogChanged(dialog);
  SetRuntimeValue("LastButton", CustomDialog::ButtonName(static_cast<int>(index), button));
}

}  // namespace orvane
