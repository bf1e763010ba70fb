/*
 * Exercises the dialog and custom-button script functions through the engine, with a virtual-time
 * loop. A "{VARIABLES}" entry of type 5 declares a dialog, so "box,5," gives the scripts dialog 1.
 * DialogState(Show,…) makes the script wait until a click or close that the test schedules on the
 * loop. The log shows in what order the waiting script and other triggers resumed, and at what
 * virtual time.
 */
#include "ScriptFixture.h"

namespace orvane::test {
namespace {

class DialogFunctions : public ScriptFixture {
 protected:
  DialogFunctions() {
    host.onMessage = [this](const std::string& text) {
      // Entries read "text@ms", so a message shown after a 700 ms wait logs as "heard@700".
      log.push_back(text + "@" + std::to_string(loop.Now()));
    };
  }

  std::vector<std::string> log;
};

TEST_F(DialogFunctions, AnAnswerIsSeenByOtherTriggersAndByTheScriptThatAsked) {
  // Ask builds and shows dialog 1 on event 3. Hears runs on event 5 only when the clicked button
  // is Dialog[1]Button[2].
  Load({TriggerLine("Ask", "1", "e;3;", "",
                    "a;0;DialogTitle(1,'Ready?')|a;0;DialogButtonCreate(1,Yes)|"
                    "a;0;DialogButtonCreate(1,No)|a;0;DialogState(Show,1)|"
                    "a;0;DispMessage(ButtonClicked())"),
        TriggerLine("Hears", "1", "e;5;B(Dialog[1]Button[2])", "", "a;0;DispMessage(heard)")},
       {"{VARIABLES}|:|box,5,"});
  // The click is scheduled while Ask waits on its dialog. The click raises event 5 first, so
  // "heard" is logged before Ask resumes and shows the button it got.
  loop.At(700, [this] { engine.DialogButtonClicked(1, 2); });
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  EXPECT_EQ(log, (std::vector<std::string>{"heard@700", "Dialog[1]Button[2]@700"}));
  const CustomDialog& dialog = *engine.Dialog(1);
  EXPECT_EQ(dialog.Title(), "Ready?");
  EXPECT_EQ(dialog.ButtonCount(), 2);
  // 505 for the empty dialog plus 475 for each of the two buttons gives 1455.
  EXPECT_EQ(dialog.Height(), 1455);
  EXPECT_FALSE(dialog.WaitingForInput());
  EXPECT_EQ(engine.GetRuntimeValue("LastButton"), "Dialog[1]Button[2]");
  // The title and each button each report a change, then the dialog is shown and hidden again once
  // answered.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"DialogChanged 1", "DialogChanged 1", "DialogChanged 1",
                                      "ShowDialog 1", "HideDialog 1"}));
}

TEST_F(DialogFunctions, ClosingTheWindowEndsTheWaitWithoutAnEvent) {
  Load({TriggerLine("Ask", "1", "e;3;", "", "a;0;DialogState(Show,1)|a;0;DispMessage(resumed)"),
        TriggerLine("Click", "1", "e;5;", "", "a;0;DispMessage(click)")},
       {"{VARIABLES}|:|box,5,"});
  // This value must still be here afterwards, which shows that closing set no answer.
  engine.SetRuntimeValue("ButtonClicked", "Next");
  loop.At(300, [this] { engine.DialogClosedByUser(1); });
  engine.RaiseTriggerEvent(3, "CurQuestion", "Q1");
  // Closing at 300 ms resumes the waiting script, but raises no event 5, so Click stays silent.
  EXPECT_EQ(log, (std::vector<std::string>{"resumed@300"}));
  EXPECT_EQ(engine.GetRuntimeValue("ButtonClicked"), "Next");
}

TEST_F(DialogFunctions, ClearingADialogEmptiesOnlyItsOwnAnswers) {
  // Variables a and b hold button names of dialogs 2 and 12. The loop declares twelve more
  // dialogs, so both numbers name existing dialogs.
  Load({}, {"{VARIABLES}|:|one,5,|:|two,5,|:|a,2,Dialog[2]Button[1]|:|b,2,Dialog[12]Button[1]"});
  for (int i = 0; i < 12; ++i)
    engine.PhraseVariables("{VARIABLES}|:|d" + std::to_string(i) + ",5,");
  engine.CreateButtonDialog(2, "Yes");
  engine.SetRuntimeValue("ButtonClicked", "Dialog[2]Button[1]");
  // The clear empties only variables and runtime values that name a button of dialog 2, and leaves
  // the dialog itself in place.
  Evaluate("DialogClear(2)");
  EXPECT_EQ(*engine.Variables().Value("a"), "");
  EXPECT_EQ(*engine.Variables().Value("b"), "Dialog[12]Button[1]");
  EXPECT_EQ(engine.GetRuntimeValue("ButtonClicked"), "");
  EXPECT_EQ(engine.Dialog(2)->ButtonCount(), 0);
  EXPECT_EQ(engine.Dialog(2)->DialogID(), 2);
  EXPECT_FALSE(host.calls.empty());
  // Nothing was sent: clearing is not a script variable change.
  for (const std::string& call : host.calls) EXPECT_EQ(call.rfind("Send", 0), std::string::npos);
}

TEST_F(DialogFunctions, AStateOtherThanShowHidesAtOnce) {
  Load({}, {"{VARIABLES}|:|box,5,"});
  // Only the exact word "Show" shows and waits; lowercase "show" hides at once and no virtual time
  // passes.
  Evaluate("DialogState(show,1)");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"HideDialog 1"}));
  EXPECT_EQ(loop.Now(), 0);
}

TEST_F(DialogFunctions, DialogNumbersOutsideTheRangeFail) {
  Load({}, {"{VARIABLES}|:|box,5,"});
  // Dialog 0, -1 and a non-number are out of range, and so is 2, because only one dialog is
  // declared.
  for (const char* script : {"DialogClear(0)", "DialogState(Show,2)", "DialogTitle(-1,x)",
                             "DialogButtonCreate(word,x)"}) {
    EXPECT_TRUE(Fails(script)) << script;
  }
}

TEST_F(DialogFunctions, CustomButtonsAreShownAndReportTheirClicks) {
  Load({TriggerLine("Custom", "1", "e;5;B(Custom1)", "", "a;0;DispMessage(ButtonClicked())")});
  Evaluate("SetCustomButton(1,'Hint please')");
  EXPECT_EQ(Evaluate("LastButtonCreated()"), "Custom1");
  // Custom button 3 is ignored: only the first call reaches the host.
  Evaluate("SetCustomButton(3,ignored)");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CustomButton 1 Hint please"}));
  engine.SetTriggersActive(false);
  // With triggers off, the click still records ButtonClicked but runs no trigger.
  engine.CustomButtonClicked(1);
  EXPECT_EQ(engine.GetRuntimeValue("ButtonClicked"), "Custom1");
  engine.SetTriggersActive(true);
  engine.CustomButtonClicked(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Custom1@0"}));
}

}  // namespace
}  // namespace orvane::test
