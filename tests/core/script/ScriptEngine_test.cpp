/*
 * Tests ScriptEngine end to end: how trigger and variable lines load, how events dispatch to
 * triggers, how waits suspend and continue a dispatch, how timer events follow a virtual clock,
 * and how malformed or oversized scripts are contained. Tests load lines with Load, raise events,
 * and move the fixture's virtual loop. They then compare the host's records or a log of
 * "message@ms" entries, which shows both the order in which things ran and the virtual time. The
 * loading tests also rely on BeginTestLoad dropping every trigger, variable and dialog before the
 * next Load.
 */
#include "ScriptFixture.h"

namespace orvane::test {
namespace {

// ---- Loading ------------------------------------------------------------------------------

using ScriptLoading = ScriptFixture;

TEST_F(ScriptLoading, TriggerLinesBecomeKeyedTriggers) {
  // Triggers load under keys "T.0", "T.1", ...; the lookup of "t.1" shows that keys match without
  // regard to case. The folder is the text before the first '/' of the name: "Hints/Level/One"
  // gives folder "Hints" and caption "Level/One", and a name without '/' goes to "General". Event
  // entries are keyed "E.n" and KeyAt counts from 1.
  Load({TriggerLine("Hints/Level/One", "1,0", "a;3;|b;9;Q(Q1)", "c;0;1,Equals,1", ""),
        TriggerLine("Bare", "0,1", "", "", "x;0;DoNothing()")});
  ASSERT_EQ(engine.Trig().Count(), 2u);
  const auto first = engine.Trig().Item("T.0");
  EXPECT_EQ(first->Folder(), "Hints");
  EXPECT_EQ(first->Caption(), "Level/One");
  EXPECT_EQ(first->flags(), "1,0");
  EXPECT_EQ(first->Events()->KeyAt(1), "E.0");
  EXPECT_EQ(first->Events()->KeyAt(2), "E.1");
  EXPECT_EQ(*first->Events()->Item("E.1"), "b;9;Q(Q1)");
  EXPECT_EQ(first->Conditions()->KeyAt(1), "C.0");
  EXPECT_TRUE(first->actions()->Empty());
  const auto second = engine.Trig().Item("t.1");
  EXPECT_EQ(second->Folder(), "General");
  EXPECT_EQ(second->FullName(), "General/Bare");
}

TEST_F(ScriptLoading, TheRenderedFormLoadsBackTheSame) {
  Load({TriggerLine("Bare", "1,1", "a;3;", "", "x;0;DispMessage(hi)")});
  // Rendering a trigger and loading the result back must give the same rendering, so the text form
  // loses nothing.
  const std::string rendered = engine.Trig().TriggerStr("T.0", "");
  engine.BeginTestLoad();
  Load({"{TRIGGER}|:|" + rendered});
  EXPECT_EQ(engine.Trig().Item("T.0")->Folder(), "General");
  EXPECT_EQ(engine.Trig().Item("T.0")->Caption(), "Bare");
  EXPECT_EQ(engine.Trig().TriggerStr("T.0", ""), rendered);
}

TEST_F(ScriptLoading, ShortLinesAndEmptyEntriesLoadWhatIsThere) {
  // A line with only a name and note still loads. Empty entries between "||" are skipped but keep
  // their number, so "a;3;||b;4;" yields E.0 and E.2, two entries in all.
  Load({"{TRIGGER}|:|Short|:|note", TriggerLine("Gaps", "1", "a;3;||b;4;", "", "")});
  EXPECT_EQ(engine.Trig().Item("T.0")->Caption(), "Short");
  EXPECT_TRUE(engine.Trig().Item("T.0")->Events()->Empty());
  const auto gaps = engine.Trig().Item("T.1");
  EXPECT_EQ(gaps->Events()->Count(), 2u);
  EXPECT_EQ(*gaps->Events()->Item("E.2"), "b;4;");
}

TEST_F(ScriptLoading, VariablesAndDialogsComeFromVariableLines) {
  // Later lines overwrite earlier values ("score" ends as 9), and "Box" overwrites "box", so names
  // match without regard to case. Only the type-5 entry makes a dialog, an empty entry is skipped,
  // and a name with no fields gets an empty value.
  Load({}, {"{VARIABLES}|:|score,2,0|:|box,5,x|:||:|bare", "{VARIABLES}|:|score,2,9|:|Box,2,1"});
  EXPECT_EQ(*engine.Variables().Value("score"), "9");
  EXPECT_EQ(*engine.Variables().Value("box"), "1");
  EXPECT_EQ(*engine.Variables().Value("bare"), "");
  EXPECT_EQ(engine.DialogCount(), 1);
  EXPECT_EQ(engine.Dialog(1)->DialogID(), 1);
  std::vector<std::string> order;
  for (const auto& entry : engine.Variables()) order.push_back(entry.value.name);
  EXPECT_EQ(order, (std::vector<std::string>{"box", "bare", "score"}));
  // Starting a new test load drops every dialog and variable.
  engine.BeginTestLoad();
  EXPECT_EQ(engine.DialogCount(), 0);
  EXPECT_EQ(engine.Variables().Count(), 0u);
}

// ---- Dispatch -----------------------------------------------------------------------------

/// Triggers that announce themselves with DispMessage; the log records each message with the
/// virtual time it was shown at.
class ScriptDispatch : public ScriptFixture {
 protected:
  ScriptDispatch() {
    host.onMessage = [this](const std::string& text) {
      log.push_back(text + "@" + std::to_string(loop.Now()));
    };
  }

  // Builds an action entry that shows text as a message, so each running trigger announces itself
  // in the log.
  static std::string Say(const std::string& text) { return "a;0;DispMessage(" + text + ")"; }

  std::vector<std::string> log;
};

TEST_F(ScriptDispatch, NothingRunsWhileTriggersAreSwitchedOff) {
  Load({TriggerLine("A", "1", "e;3;", "", Say("A")),
        TriggerLine("Tick", "0", "e;1;TimePeriodic(1)", "", Say("tick"))});
  // Switching triggers off stops event dispatch and the storing of event values. The periodic
  // timer trigger still ticks at 1000.
  engine.SetTriggersActive(false);
  EXPECT_FALSE(engine.RaiseTriggerEvent(3, "CurQuestion", "Q1"));
  EXPECT_EQ(engine.GetRuntimeValue("CurQuestion"), "");
  loop.AdvanceBy(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"tick@1000"}));
}

TEST_F(ScriptDispatch, EventParametersAreCheckedAgainstTheFirstValue) {
  // An event entry matches when its kind matches and its bracketed argument, after evaluation,
  // compares with the first value. Button and link values must match exactly. A message value only
  // has to contain the argument, case-sensitively, so "help" matches "please help me" but not
  // "Help!". The event-5 dispatch logs "both" then "evaluated", the event-9 dispatch logs "both"
  // again, and TwoButtons can never match a single click.
  Load({
      TriggerLine("TwoButtons", "1", "e;5;Btn(Next)|e;5;Btn(Skip)", "", Say("never")),
      TriggerLine("NextAnd9", "1", "e;5;Btn(Next)|e;9;Q(Next)", "", Say("both")),
      TriggerLine("Evaluated", "1", "e;5;ButtonIs(Concatenate(Ne,xt))", "", Say("evaluated")),
      TriggerLine("Quoted", "1", "e;7;Msg('help')", "", Say("message")),
      TriggerLine("Link", "1", "e;10;Link(go)", "", Say("link")),
  });
  EXPECT_TRUE(engine.RaiseTriggerEvent(5, "ButtonClicked", "Next"));
  EXPECT_TRUE(engine.RaiseTriggerEvent(9, "CurQuestion", "Next"));
  EXPECT_TRUE(engine.RaiseTriggerEvent(7, "MsgString", "please help me", "MsgUser", "bob"));
  EXPECT_FALSE(engine.RaiseTriggerEvent(7, "MsgString", "Help!"));
  EXPECT_TRUE(engine.RaiseTriggerEvent(10, "Link", "go"));
  EXPECT_FALSE(engine.RaiseTriggerEvent(10, "Link", "gone"));
  EXPECT_EQ(log,
            (std::vector<std::string>{"both@0", "evaluated@0", "both@0", "message@0", "link@0"}));
  // Every value name passed with an event is stored as a runtime value, including the second pair.
  EXPECT_EQ(engine.GetRuntimeValue("MsgUser"), "bob");
  EXPECT_EQ(engine.GetRuntimeValue("ButtonClicked"), "Next");
}

TEST_F(ScriptDispatch, ATriggerIsListedOncePerMatchingEntry) {
  // Each matching entry lists the trigger once more, so two "e;3;" entries run it twice in one
  // dispatch.
  Load({TriggerLine("Twice", "1", "e;3;|e;3;", "", Say("shown"))});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ScriptDispatch, TestsThatFailWithAnErrorCountAsPassed) {
  // Unreadable flags, a condition that is not a triple, and an unreadable parameter entry count as
  // passed, so those triggers still run. Disabled is skipped, and Fails is stopped by its false
  // condition.
  Load({TriggerLine("BadFlags", "maybe", "e;4;", "", Say("flags")),
        TriggerLine("BadCondition", "0", "e;4;", "c;0;Nothing", Say("condition")),
        TriggerLine("NoParens", "1", "e;4;|e;5;plain", "", Say("parameter")),
        TriggerLine("Disabled", "0", "e;4;", "", Say("disabled")),
        TriggerLine("Fails", "1", "e;4;", "c;0;1,Equals,2", Say("condition false"))});
  EXPECT_TRUE(engine.RaiseTriggerEvent(4, "OptionClicked", "B"));
  EXPECT_EQ(log, (std::vector<std::string>{"flags@0", "condition@0", "parameter@0"}));
}

TEST_F(ScriptDispatch, DisablingLaterTriggersTakesEffectFromTheNextDispatch) {
  // The disable takes effect only from the next dispatch, so Second runs once and is then off,
  // with its first flag cleared to "0".
  Load({TriggerLine("First", "1", "e;3;", "", "a;0;TrigState(Disable,Second)"),
        TriggerLine("Second", "1,1", "e;3;", "", Say("second"))});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q2");
  EXPECT_EQ(log, (std::vector<std::string>{"second@0"}));
  EXPECT_EQ(engine.Trig().KeyByName("Second")->flags(), "0,1");
}

TEST_F(ScriptDispatch, AFailingActionAbandonsOnlyTheRestOfItsTrigger) {
  // The failed TrigState on an unknown trigger skips "three" but not the next trigger. "[This
  // Trigger]" names the trigger that is running.
  Load({TriggerLine("Broken", "1", "e;6;", "",
                    Say("one") + "|a;0;TrigState(Enable,Nobody)|" + Say("three")),
        TriggerLine("This", "1", "e;6;", "",
                    "a;0;TrigState(Off,[This Trigger])|" + Say("still running"))});
  EXPECT_TRUE(engine.RaiseTriggerEvent(6));
  EXPECT_EQ(log, (std::vector<std::string>{"one@0", "still running@0"}));
  EXPECT_FALSE(engine.Trig().KeyByName("This")->tEnabled());
  // CurrentTrigger still names the last trigger that ran after the dispatch has ended.
  EXPECT_EQ(engine.CurrentTrigger()->Caption(), "This");
}

TEST_F(ScriptDispatch, RunTrigChecksOrIgnoresConditions) {
  // "Check" honours the called trigger's conditions, "Ignore" skips them, and any other mode runs
  // nothing. The calls therefore log "closed" (Ignore) and "open" (Check) only.
  Load({TriggerLine("Closed", "0", "", "c;0;1,Equals,2", Say("closed")),
        TriggerLine("Open", "0", "", "c;0;1,Equals,1", Say("open")),
        TriggerLine("Caller", "1", "e;3;", "",
                    "a;0;RunTrig(Closed,Check)|a;0;RunTrig(Closed,Ignore)|a;0;RunTrig(Open,"
                    "Check)|a;0;RunTrig(Open,other)")});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(log, (std::vector<std::string>{"closed@0", "open@0"}));
  EXPECT_EQ(engine.CurrentTrigger()->Caption(), "Open");
}

TEST_F(ScriptDispatch, EndlessRecursionThroughRunTrigEndsTheTrigger) {
  // A trigger that calls itself is cut off after fewer than 100 rounds, and the dispatch then goes
  // on to After.
  Load({TriggerLine("Loop", "1", "e;3;", "", Say("again") + "|a;0;RunTrig(Loop,Ignore)"),
        TriggerLine("After", "1", "e;3;", "", Say("after"))});
  EXPECT_TRUE(engine.RaiseTriggerEvent(3, "CurQuestion", "Q1"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "after@0");
  EXPECT_LT(log.size(), 100u);
}

TEST_F(ScriptDispatch, TheTriggersAfterAWaitRunDuringIt) {
  // A top-level Wait pauses only its own trigger. The remaining triggers run 1 ms later, and the
  // rest of the waiting trigger runs when the wait ends, at 2000.
  Load(
      {TriggerLine("First", "1", "e;3;", "", Say("first") + "|a;0;Wait(2000)|" + Say("first done")),
       TriggerLine("Second", "1", "e;3;", "", Say("second")),
       TriggerLine("Third", "1", "e;3;", "", Say("third"))});
  EXPECT_TRUE(engine.RaiseTriggerEvent(3, "CurQuestion", "Q1"));
  EXPECT_EQ(log, (std::vector<std::string>{"first@0", "second@1", "third@1", "first done@2000"}));
  EXPECT_FALSE(loop.Stalled());
  // Once the continuation has run, the dispatch position is back at 0.
  EXPECT_EQ(engine.DispatchPosition(), 0);
  // The continuation is spent: a later dispatch runs every trigger once again.
  log.clear();
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q2");
  EXPECT_EQ(log, (std::vector<std::string>{"first@2000", "second@2001", "third@2001",
                                           "first done@4000"}));
}

TEST_F(ScriptDispatch, ASecondWaitWhileOneIsPendingLeavesTheRestUnrun) {
  // B's wait starts while A's is pending, so B finishes at 501 (1 ms + 500) and C never runs.
  Load({TriggerLine("A", "1", "e;3;", "", "a;0;Wait(1000)|" + Say("A done")),
        TriggerLine("B", "1", "e;3;", "", "a;0;Wait(500)|" + Say("B done")),
        TriggerLine("C", "1", "e;3;", "", Say("C"))});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(log, (std::vector<std::string>{"B done@501", "A done@1000"}));
}

TEST_F(ScriptDispatch, AWaitInsideABranchDoesNotReachTheDispatcher) {
  // The Wait inside If still delays the dispatch: Second runs once 1 ms in and again when the 10
  // ms wait ends.
  Load({TriggerLine("First", "1", "e;3;", "", "a;0;If(CompInt(1,Equals,1),Wait(10),DoNothing())"),
        TriggerLine("Second", "1", "e;3;", "", Say("second"))});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(log, (std::vector<std::string>{"second@1", "second@10"}));
}

TEST_F(ScriptDispatch, AClickDuringAWaitLeavesLaterWaitsWorking) {
  Load({TriggerLine("Waits", "1", "e;3;", "", "a;0;Wait(100)|" + Say("waited")),
        TriggerLine("Behind", "1", "e;3;", "", Say("behind")),
        TriggerLine("Click", "1", "e;5;", "", Say("click"))});
  // The click at 50 ms comes during Waits' pause. The later dispatch must still run Behind at 101
  // and finish Waits at 200.
  loop.At(50, [this] { engine.CustomButtonClicked(1); });
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  log.clear();
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q2");
  EXPECT_EQ(log, (std::vector<std::string>{"behind@101", "waited@200"}));
}

TEST_F(ScriptDispatch, WaitsOutsideTheirRangeFailTheAction) {
  // Zero, 40000 and a non-number are refused: each of those triggers stops at its Wait and no
  // virtual time passes.
  Load({TriggerLine("Zero", "1", "e;3;", "", "a;0;Wait(0)|" + Say("zero")),
        TriggerLine("Long", "1", "e;3;", "", "a;0;Wait(40000)|" + Say("long")),
        TriggerLine("Words", "1", "e;3;", "", "a;0;Wait(soon)|" + Say("words")),
        TriggerLine("Last", "1", "e;3;", "", Say("last"))});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(log, (std::vector<std::string>{"last@0"}));
  EXPECT_EQ(loop.Now(), 0);
}

TEST_F(ScriptDispatch, AWaitInATimerTriggerSchedulesNoContinuation) {
  // The tick at 1000 waits 500 ms and then finishes its own actions at 1500. Shown, which ran
  // earlier in the event-3 dispatch, is not run again.
  Load({TriggerLine("Tick", "1", "e;2;TimerEllapsed(1)", "", "a;0;Wait(500)|" + Say("tick done")),
        TriggerLine("Shown", "1", "e;3;", "", Say("shown"))});
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  engine.StartElapsedClock();
  loop.AdvanceBy(2000);
  EXPECT_EQ(log, (std::vector<std::string>{"shown@0", "tick done@1500"}));
}

// ---- Timers --------------------------------------------------------------------------------

using ScriptTimers = ScriptDispatch;

TEST_F(ScriptTimers, PeriodicTriggersTickWhileTheirConditionsHold) {
  // The condition reads %on%, so changing this variable switches the ticks on and off.
  engine.PhraseVariables("{VARIABLES}|:|on,2,yes");
  // TimerPeriodic keeps the fraction that TimePeriodic would drop.
  Load({TriggerLine("Clock", "0", "e;1;TimerPeriodic(2.5)", "c;0;CompStr(%on%,Equals,yes)",
                    "a;0;SBCaption(Concatenate(Left: ,TimeLeft()))")},
       {});
  // With a 60 s limit, the 2.5 s tick at 2500 sees 2 elapsed seconds, so TimeLeft gives 58.
  host.timeLimit = 60;
  engine.StartElapsedClock();
  loop.AdvanceBy(2000);
  EXPECT_EQ(host.statusCaption, "");
  loop.AdvanceBy(500);
  // A literal ":" in an argument arrives as ";"; "%65" would have kept it.
  EXPECT_EQ(host.statusCaption, "Left; 58");
  engine.Variables().SetVariableValue("on", "no");
  host.statusCaption.clear();
  // Once the condition fails, five more seconds change nothing, and unloading leaves no timer
  // running.
  loop.AdvanceBy(5000);
  EXPECT_EQ(host.statusCaption, "");
  engine.UnloadEventTimers();
  EXPECT_EQ(loop.ActiveTimers(), 0);
}

TEST_F(ScriptTimers, ElapsedTimeEntriesCompareTexts) {
  // Only the exact text "60" matches the 60th second; "60.0" and " 60" never do. Sixty runs even
  // with flags "0", a false condition and triggers switched off.
  Load({TriggerLine("Sixty", "0", "e;2;TimerEllapsed(60)", "c;0;1,Equals,2", Say("sixty")),
        TriggerLine("Decimal", "1", "e;2;TimerEllapsed(60.0)", "", Say("decimal")),
        TriggerLine("Blank", "1", "e;2;TimerEllapsed( 60)", "", Say("blank"))});
  engine.SetTriggersActive(false);
  engine.StartElapsedClock();
  loop.AdvanceBy(59000);
  EXPECT_TRUE(log.empty());
  loop.AdvanceBy(120000);
  EXPECT_EQ(log, (std::vector<std::string>{"sixty@60000"}));
  // The elapsed count goes on reaching 179 after 179 s, with no trigger left to run.
  EXPECT_EQ(engine.EventEllapsedTime(), "179");
}

// A box opened by an elapsed-time trigger holds that timer's ticks back; the count and the
// later triggers follow the clock regardless, and the seconds passed meanwhile still run theirs.
TEST_F(ScriptTimers, ElapsedTimeFollowsTheClockWhileATickIsHeldBack) {
  Load({TriggerLine("Box", "1", "e;2;TimerEllapsed(5)", "", "a;0;DispMessage(halfway)"),
        TriggerLine("Later", "1", "e;2;TimerEllapsed(20)", "", Say("twenty")),
        TriggerLine("Last", "1", "e;2;TimerEllapsed(40)", "", Say("forty"))});
  host.timeLimit = 60;
  // While the halfway box is open the clock jumps 27 s, so the count reads 32 and TimeLeft gives
  // 60 − 32 = 28.
  host.onMessage = [this](const std::string& text) {
    log.push_back(text + "@" + std::to_string(loop.Now()));
    if (text != "halfway") return;
    loop.Jump(27000);
    EXPECT_EQ(engine.EventEllapsedTime(), "32");
    EXPECT_EQ(Evaluate("TimeLeft()"), "28");
  };
  engine.StartElapsedClock();
  loop.AdvanceBy(5000);
  // The second the box closed in runs what fell due while it was open: late, but not lost.
  EXPECT_EQ(log, (std::vector<std::string>{"halfway@5000"}));
  loop.AdvanceBy(1000);
  // The 20 s trigger, due while the box was open, runs in the next second, at 32000.
  EXPECT_EQ(log, (std::vector<std::string>{"halfway@5000", "twenty@32000"}));
  loop.AdvanceBy(40000 - loop.Now());
  EXPECT_EQ(log, (std::vector<std::string>{"halfway@5000", "twenty@32000", "forty@40000"}));
  EXPECT_EQ(engine.EventEllapsedTime(), "40");
}

TEST_F(ScriptTimers, AResumedClockGoesOnFromWhereItWasSaved) {
  Load({TriggerLine("Early", "1", "e;2;TimerEllapsed(10)", "", Say("ten")),
        TriggerLine("Late", "1", "e;2;TimerEllapsed(50)", "", Say("fifty"))});
  // A clock resumed at 45 never reaches 10 again, and hits 50 after five seconds.
  engine.StartElapsedClock(45);
  EXPECT_EQ(engine.EventEllapsedTime(), "45");
  loop.AdvanceBy(5000);
  EXPECT_EQ(log, (std::vector<std::string>{"fifty@5000"}));
  engine.UnloadEventTimers();
  loop.AdvanceBy(5000);
  EXPECT_EQ(engine.EventEllapsedTime(), "50");  // a stopped clock keeps its count
}

TEST_F(ScriptTimers, IntervalsThatNeverTickStartNoTimer) {
  // Zero, negative and non-numeric intervals start no timer, and an entry with a non-numeric kind
  // is skipped, so one timer remains.
  Load({TriggerLine("Zero", "1", "e;1;TimePeriodic(0)", "", Say("zero")),
        TriggerLine("Negative", "1", "e;1;TimePeriodic(-5)", "", Say("negative")),
        TriggerLine("Word", "1", "e;1;TimePeriodic(often)", "", Say("word")),
        TriggerLine("Fine", "1", "e;1;TimePeriodic(1)|e;x;odd", "", Say("fine"))});
  EXPECT_EQ(loop.ActiveTimers(), 1);
  loop.AdvanceBy(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"fine@1000"}));
}

}  // namespace
}  // namespace orvane::test

namespace orvane::test {
namespace {

// ---- Hostile scripts -----------------------------------------------------------------------

/// Scripts arrive from the server: whatever an author writes, a dispatch ends, the next trigger
/// still runs, and the clock does not run away.
class HostileScripts : public ScriptDispatch, public ::testing::WithParamInterface<const char*> {};

// Returns text repeated times times; no times gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST_P(HostileScripts, EndWithoutHarmingTheNextTrigger) {
  const std::string script = GetParam();
  // "self" refers to itself, and "big" holds 3000 characters, so eleven copies expand to 33000.
  engine.PhraseVariables("{VARIABLES}|:|self,2,%self%%self%|:|big,2," + std::string(3000, 'x'));
  // Each script is tried as an action, as a condition and as an event parameter. Next must still
  // run after all of them.
  Load({TriggerLine("Hostile", "1", "e;3;", "", "a;0;" + script),
        TriggerLine("HostileCondition", "1", "e;3;", "c;0;" + script, "a;0;DoNothing()"),
        TriggerLine("HostileParameter", "1", "e;5;" + script + "|e;3;", "", "a;0;DoNothing()"),
        TriggerLine("Self", "1", "", "", "a;0;RunTrig(Self,Ignore)"),
        TriggerLine("Next", "1", "e;3;", "", Say("next"))});
  EXPECT_TRUE(engine.RaiseTriggerEvent(3, "CurQuestion", "Q1"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().substr(0, 5), "next@");
  EXPECT_FALSE(loop.Stalled());
  // Virtual time must stay under one day.
  EXPECT_LT(loop.Now(), 24LL * 60 * 60 * 1000);
}

// Unbalanced brackets, long loops and waits, self-reference, overflowing numbers, and dialog calls
// with no dialog declared.
const char* const kHostileScripts[] = {
    "((((((",
    "))))))",
    "(a)",
    "If(If(If(",
    "And2(And2(x)",
    "If(a))))",
    "F(G(H(,,,;;;)))",
    "Concatenate(%big%%big%%big%%big%%big%%big%%big%%big%%big%%big%%big%,x)",
    "Concatenate(%self%,x)",
    "ForA(-32768,32767,ForB%61-32768%70 32767%70DoNothing%2561%2560%60)",
    "ForA(1,40000,DoNothing%61%60)",
    "ForA(1,30000,Wait%611%60)",
    "Wait(32767)",
    "Wait(99999999999)",
    "RunTrig(Self,Ignore)",
    "RunTrig(Hostile,Ignore)",
    "Substring(abc,99999999999999999999,1)",
    "Arithmetic(99999999999999999999,x,99999999999999999999)",
    "Random(-9e18,9e18)",
    "JumpToQuestionIndex(-5)",
    "RemoveWrongAnswer(1000000000)",
    "DialogState(Show,1)",
    "DialogButtonCreate(1,x)",
    "MsgString(",
    "%self%%self%%self%",
};
INSTANTIATE_TEST_SUITE_P(Scripts, HostileScripts, ::testing::ValuesIn(kHostileScripts));

TEST_F(HostileScripts, DeeplyNestedAndOverlongTextsEnd) {
  // Deep nesting, 20000 open brackets, a 40000-character text and 5000 unclosed Ifs are each
  // loaded on their own and followed by BeginTestLoad.
  for (const std::string& script :
       {Repeat("Concatenate(a,", 3000) + Repeat(")", 3000), Repeat("(", 20000),
        std::string(40000, 'x'), Repeat("If(", 5000)}) {
    log.clear();
    Load({TriggerLine("Hostile", "1", "e;3;", "", "a;0;" + script),
          TriggerLine("Next", "1", "e;3;", "", Say("next"))});
    engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
    // Only Next is logged, and at the loop's current time.
    EXPECT_EQ(log, (std::vector<std::string>{"next@" + std::to_string(loop.Now())}));
    engine.BeginTestLoad();
  }
}

}  // namespace
}  // namespace orvane::test
