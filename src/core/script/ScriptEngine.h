#pragma once

#include "core/quiz/RandomSource.h"
#include "core/script/CustomDialog.h"
#include "core/script/ScriptHost.h"
#include "core/script/Triggers.h"
#include "core/script/VariableStore.h"
#include "core/script/WorkBudget.h"
#include "core/util/EventLoop.h"
#include "core/util/KeyedCollection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The test-scripting engine: one object for the whole run. It holds the running test's triggers,
/// variables and custom dialogs, the runtime values and the shared dispatch state, runs the
/// triggers of every event raised through RaiseTriggerEvent, and drives the periodic,
/// elapsed-time and wait timers. Everything it does to the test goes through its ScriptHost, the
/// open test window; timers and nested waits go through its EventLoop. With no test window
/// attached it runs nothing. Its runtime values, loop counters and last chat channel outlive every
/// test; loading a test resets only the triggers, variables, dialogs and timers. Every run is
/// bounded by ScriptLimits.h: steps, nesting, text length and a WorkBudget per dispatch.
class ScriptEngine {
 public:
  /// An engine with no test window yet.
  ScriptEngine(EventLoop& loop, RandomSource random);
  /// An engine attached to a host at once.
  ScriptEngine(ScriptHost& host, EventLoop& loop, RandomSource random);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // The switch set by the dispatcher of server messages.
  bool TriggersActive() const { return m_triggersActive; }
  void SetTriggersActive(bool active) { m_triggersActive = active; }

  // The test window's life.
  /// A test window opened and becomes the host: no dispatch yet (position -1), elapsed count "0",
  /// no continuation.
  void TestWindowOpened(ScriptHost& host);
  /// The same for the host attached already.
  void TestWindowOpened();
  /// The test window closes: its timers stop and, if it is still the host, the engine is left
  /// without one. Runtime values, loop counters and the last chat channel stay.
  void TestWindowClosed(const ScriptHost& host);
  bool HasHost() const { return m_host != nullptr; }
  /// A test document is about to be loaded: triggers, variables, dialogs and timer
  /// registrations are emptied and the periodic timers stopped.
  void BeginTestLoad();
  /// Defines the variables of one "{VARIABLES}" line; type 5 makes a custom dialog.
  void PhraseVariables(std::string_view line);
  /// Loads the "{TRIGGER}" lines in document order, keyed "T.0", "T.1", ...
  void PhraseTriggers(const std::vector<std::string>& lines);
  /// Adds one trigger; its entries are keyed "E.n", "C.n" and "A.n" by their 0-based index.
  void AddTrigger(std::string_view tName, std::string_view tComments, std::string_view tFlags,
                  std::string_view tKey, std::string_view tEvents, std::string_view tConditions,
                  std::string_view tActions);
  /// Registers the periodic (kind 1) and elapsed-time (kind 2) entries of every trigger.
  void RegisterTimerEvents();
  /// Starts the elapsed-seconds clock (a test started at its first question), counting from
  /// fromSeconds (a resumed session goes on where it was saved).
  void StartElapsedClock(long long fromSeconds = 0);
  /// The test window closes: its periodic timers and the elapsed clock stop.
  void UnloadEventTimers();
  /// Whole seconds since the test started, from the monotonic clock, so a tick held back by an
  /// open message box does not make the count lag behind.
  long long ElapsedSeconds() const;
  /// Whether the elapsed-seconds clock runs.
  bool ElapsedClockRunning() const { return m_elapsedTimer.has_value(); }
  /// The elapsed-seconds count as text ("0", "1", ...).
  std::string EventEllapsedTime() const;

  // Events.
  /// Runs the triggers of an event; true when the actions of at least one were started.
  bool RaiseTriggerEvent(int kind, std::string_view name1 = {}, std::string_view value1 = {},
                         std::string_view name2 = {}, std::string_view value2 = {},
                         std::string_view name3 = {}, std::string_view value3 = {},
                         int startAfter = 0);
  /// Waits in a nested loop; the rest of the interrupted dispatch runs 1 ms into the wait.
  void WaitTime(int milliseconds);
  /// A custom button of the test window (1 or 2) was clicked.
  void CustomButtonClicked(int number);
  /// Button b of dialog d was clicked: the window is hidden, kind 5 raised, the wait ended.
  void DialogButtonClicked(int dialogId, int button);
  /// The user closed a dialog's window (which hides itself): its wait ends without an event.
  void DialogClosedByUser(int dialogId);

  // Evaluation (also used by the functions scripts call).
  std::string EvaluateScript(std::string_view text, bool& waitReport);
  std::string CallScriptFunction(const std::string& name, const std::string& argumentText,
                                 bool& waitReport);
  /// Whether the trigger's conditions hold: all of them, or one with mode "OR".
  bool ConditionsTrue(const Trigger& trigger, std::string_view mode);
  /// Evaluates the trigger's actions in order; an error stops them and goes to the caller.
  void RunActions(const Trigger& trigger, bool& waitReport);
  /// Runs a trigger by name: with mode "Check" when its conditions hold, with "Ignore" always.
  void RunTriggerByName(const Triggers::TriggerPtr& trigger, std::string_view mode);
  /// Counts one step of the running script; throws a ScriptError beyond kMaxStepsPerRun.
  void CountStep();

  // State the functions read and change.
  /// The open test window; only called while one is attached.
  ScriptHost& Host() { return *m_host; }
  Triggers& Trig() { return m_triggers; }
  VariableStore& Variables() { return m_variables; }
  void SetRuntimeValue(std::string_view name, std::string value);
  std::string GetRuntimeValue(std::string_view name) const;
  /// Sets a defined variable to the raw value and reports it to the server.
  void SetVar(const std::string& name, const std::string& value);
  /// Empties the text of count wrong options of the displayed question, one drawn at a time.
  void RemoveWrongAnswer(std::int64_t count);
  /// A draw in [0, 1) from the engine's random source.
  double Random() { return m_random(); }
  std::int16_t LoopCounterA = 0;
  std::int16_t LoopCounterB = 0;
  std::string LastChatChannel;
  const Triggers::TriggerPtr& CurrentTrigger() const { return m_currentTrigger; }
  int DispatchEvent() const { return m_dispatchEvent; }
  int DispatchPosition() const { return m_dispatchPosition; }

  // Custom dialogs, numbered from 1.
  int DialogCount() const { return static_cast<int>(m_dialogs.size()); }
  /// The dialog of that number, or null.
  CustomDialog* Dialog(std::int64_t index);
  void ClearCustomDialog(std::int64_t index);
  void ShowCustomDialog(std::int64_t index, std::string_view showIt);
  void CustomDialogTitle(std::int64_t index, std::string title);
  void CreateButtonDialog(std::int64_t index, std::string caption);

 private:
  class RunScope;
  class DepthGuard;
  class WorkScope;
  class SuspendedWork;
  struct ElapsedRegistration {
    Triggers::TriggerPtr trigger;
    std::string atTime;
  };

  Triggers TriggersForEvent(int kind) const;
  bool EventParamsMatch(const Trigger& trigger, const std::string& value1);
  void AddEventTimer(const std::string& noSecs, const Triggers::TriggerPtr& trigger);
  void AddEventEllapsedTimer(const std::string& noSecs, const Triggers::TriggerPtr& trigger);
  void PeriodicTick(Triggers::TriggerPtr trigger);
  void ElapsedTick();
  void ContinuationTick();
  void StopContinuation();
  CustomDialog& DialogOrFail(std::int64_t index);

  ScriptHost* m_host = nullptr;
  EventLoop& m_loop;
  RandomSource m_random;

  bool m_triggersActive = false;
  int m_dispatchEvent = 0;
  int m_dispatchPosition = -1;
  std::array<std::string, 3> m_dispatchValues;
  Triggers::TriggerPtr m_currentTrigger;

  Triggers m_triggers;
  VariableStore m_variables;
  KeyedCollection<std::string> m_runtimeValues;
  std::vector<std::unique_ptr<CustomDialog>> m_dialogs;

  std::vector<EventLoop::TimerId> m_periodicTimers;
  std::vector<ElapsedRegistration> m_elapsedRegistrations;
  std::optional<EventLoop::TimerId> m_elapsedTimer;
  /// Where the elapsed clock counts from (monotonic ms), and the count when it is stopped.
  long long m_elapsedStartMs = 0;
  long long m_stoppedElapsed = 0;
  /// The last second whose elapsed-time triggers have run.
  long long m_elapsedFired = 0;
  int m_activeWaits = 0;
  KeyedCollection<std::string> m_eventStackData;
  std::optional<EventLoop::TimerId> m_newEventStack;

  std::size_t m_steps = 0;
  /// The budget of the running dispatch or tick, and how many work scopes are open on it.
  WorkBudget m_work;
  int m_workScopes = 0;
  int m_depth = 0;
  int m_runScopes = 0;
};

}  // namespace orvane
