#pragma once

#include <cstddef>

namespace orvane {

// Scripts are written by test authors and arrive from the server, so every loop and rewriting
// pass of the engine has a bound; going past one ends the script with a ScriptError.

/// Longest text an evaluation may hold at any step; positions in script texts are 16-bit.
inline constexpr std::size_t kMaxScriptTextLength = 32767;

/// Function calls and loop passes one run of a script may make (a trigger's conditions and
/// actions in one dispatch, one timer tick). It ends evaluations that make no progress, loops
/// over billions of passes and calls that keep rebuilding themselves.
inline constexpr std::size_t kMaxStepsPerRun = 100000;

/// Characters the evaluator may process for one event dispatch or one timer tick, shared by all
/// the triggers it runs and by the dispatches their actions raise at once; each pass of the
/// evaluator over a text counts that text's length. Steps alone let a loop rewrite a long text
/// for seconds; this ends it within a few tens of milliseconds, and the demo and example
/// documents need well under a thousandth of it.
inline constexpr std::size_t kMaxWorkPerDispatch = 16 * 1024 * 1024;

/// The error an over-budget dispatch or tick is stopped with.
inline constexpr const char* kWorkBudgetMessage =
    "The scripts of this event did too much work and were stopped.";

/// How deeply evaluations may nest: branches of If and And2, loop bodies, RunTrig, conditions
/// and the dispatches that run inside a Wait or a dialog all count.
inline constexpr int kMaxNestingDepth = 64;

/// Longest "Wait", in milliseconds: the wait time is a 16-bit count. A wait below 1 ms is refused
/// too, since its timer would never tick and the wait never end.
inline constexpr int kMaxWaitMilliseconds = 32767;

/// Longest periodic interval a timer is started for (one day); a longer one, like one of 0 ms or
/// less, never ticks.
inline constexpr long long kMaxPeriodicMilliseconds = 24LL * 60 * 60 * 1000;

}  // namespace orvane
