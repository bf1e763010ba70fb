/*
 * Checks the script's action functions through ScriptFixture: Evaluate runs one script and returns
 * its text, and Fails tells whether a script failed. The host records messages, notices and calls,
 * and nextDraw supplies the random draw. The fixture gives the host four questions.
 */
#include "ScriptFixture.h"

namespace orvane::test {
namespace {

class ActionFunctions : public ScriptFixture {
 protected:
  ActionFunctions() { host.AddQuestions(4); }
};

TEST_F(ActionFunctions, IfRunsOnlyTheChosenBranch) {
  // Only the taken branch runs, so each script adds one message.
  Evaluate("If(CompInt(1,Equals,1),DispMessage(then),DispMessage(else))");
  Evaluate("If(CompInt(1,Equals,2),DispMessage(then),DispMessage(else))");
  EXPECT_EQ(host.messages, (std::vector<std::string>{"then", "else"}));
  // A missing else-script only matters when it is needed.
  EXPECT_FALSE(Fails("If(CompInt(1,Equals,1),DispMessage(x))"));
  EXPECT_TRUE(Fails("If(CompInt(1,Equals,2),DispMessage(x))"));
}

TEST_F(ActionFunctions, IfBranchesReadVariablesWhenTheyRun) {
  engine.PhraseVariables("{VARIABLES}|:|x,2,old");
  // The condition sees "old", and the branch then reads %x% after its own SetVar, so it shows
  // "new".
  Evaluate("If(CompStr(%x%,Equals,old),And2(SetVar(x,new),DispMessage(%x%)),DispMessage(no))");
  EXPECT_EQ(host.messages, (std::vector<std::string>{"new"}));
}

TEST_F(ActionFunctions, LoopsRunEscapedBodiesOnEveryPass) {
  // Bodies are passed escaped so that their parentheses do not close the loop call. ForB from 3
  // down to 1 adds no message, so only ForA's three passes show.
  Evaluate("ForA(1,3,DispMessage%61ForLoopIntA%61%60%60)");
  Evaluate("ForB(3,1,DispMessage%61ForLoopIntB%61%60%60)");
  EXPECT_EQ(host.messages, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ActionFunctions, LoopsOverHugeRangesEndTheScript) {
  EXPECT_TRUE(Fails("ForA(1,1000000000,DoNothing%61%60)"));
  // The nested loop body is escaped twice. Both scripts exceed the step budget and fail before any
  // message.
  EXPECT_TRUE(Fails("ForA(-32768,32767,ForB%61-32768%70 32767%70DoNothing%2561%2560%60)"));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ActionFunctions, SeparateScriptsEachGetTheirOwnStepBudget) {
  // Twenty scripts of 10000 passes each succeed, so the budget is not shared across Evaluate
  // calls.
  for (int run = 0; run < 20; ++run) EXPECT_FALSE(Fails("ForA(1,10000,DoNothing%61%60)")) << run;
}

TEST_F(ActionFunctions, SetVarStoresTheRawTextAndReportsIt) {
  engine.PhraseVariables("{VARIABLES}|:|note,2,|:|score,2,0|:|other,2,7");
  // SetVar keeps its argument unexpanded, and the host is sent that raw text. Expansion happens
  // only when a later script reads the variable.
  Evaluate("SetVar(note,a%70b)");
  Evaluate("SetVar(score,%other%)");
  EXPECT_EQ(*engine.Variables().Value("note"), "a%70b");
  EXPECT_EQ(*engine.Variables().Value("score"), "%other%");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"Send Session->VariableChange note a%70b",
                                                  "Send Session->VariableChange score %other%"}));
  Evaluate("DispMessage(%note%)");
  Evaluate("DispMessage(%score%)");
  // Reading expands the stored text: the escape in note becomes ",", and score's "%other%" gives
  // 7.
  EXPECT_EQ(host.messages, (std::vector<std::string>{"a,b", "7"}));
}

TEST_F(ActionFunctions, SetVarOfAnUndefinedNameSendsNothing) {
  EXPECT_TRUE(Fails("SetVar(missing,1)"));
  EXPECT_TRUE(Fails("SetVar(missing)"));
  // Neither failure reaches the host.
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(ActionFunctions, ButtonsTakeTheirStateAndVisibility) {
  Evaluate("BtnState(Enable,Next)");
  // Only the exact word "Enable" enables, so "enable" disables Previous. The unknown button
  // Elsewhere sends no call.
  Evaluate("BtnState(enable,Previous)");
  Evaluate("BtnVis(Show,Custom2)");
  Evaluate("BtnVis(Hide,Skip)");
  Evaluate("BtnState(Enable,Elsewhere)");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"Enable Next", "Disable Previous", "Show Custom2",
                                                  "Hide Skip"}));
}

TEST_F(ActionFunctions, JumpsDisplayTheQuestion) {
  host.receivingData = true;
  // While data is being received, the transmission is cancelled first. The jump to position 99 is
  // lowered to the last question, 4.
  Evaluate("JumpToQuestion(3)");
  Evaluate("JumpToQuestionIndex(99)");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CancelTransmission", "DisplayQuestion 3",
                                                  "DisplayQuestion 4"}));
  EXPECT_EQ(host.curQuestion, 4);
  EXPECT_TRUE(Fails("JumpToQuestion(nowhere)"));
  EXPECT_TRUE(Fails("JumpToQuestionIndex(0)"));
}

TEST_F(ActionFunctions, RemoveWrongAnswerLeavesTheCorrectOption) {
  host.current->SetCorrectAnswer(3);
  nextDraw = 0.0;
  // With a draw of 0, each removal takes the first remaining wrong option and then redisplays and
  // clears, which makes two pairs of calls for two removals.
  Evaluate("RemoveWrongAnswer(2)");
  const auto& question = *host.current;
  EXPECT_EQ(question.Option3(), "Option 3");
  EXPECT_EQ(question.NoOfOptions(), 2);
  // The first draw of 0 takes the first wrong option, then the first of what is left.
  EXPECT_EQ(question.Option1(), "");
  EXPECT_EQ(question.Option2(), "");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"DisplayQuestion 1", "ClearOptions",
                                                  "DisplayQuestion 1", "ClearOptions"}));
}

TEST_F(ActionFunctions, RemoveWrongAnswerFavoursTheLastAndFailsWhenNoneIsLeft) {
  host.current->SetCorrectAnswer(1);
  nextDraw = 0.99;  // rounds up beyond the list and is lowered to its last entry
  Evaluate("RemoveWrongAnswer(1)");
  EXPECT_EQ(host.current->Option4(), "");
  // After one removal only two wrong options are left, so removing three fails and the correct
  // Option1 is untouched.
  EXPECT_TRUE(Fails("RemoveWrongAnswer(3)"));
  EXPECT_EQ(host.current->Option1(), "Option 1");
}

TEST_F(ActionFunctions, TestWindowActions) {
  // Recording the message box among the calls shows that it comes after the label and before the
  // timer starts.
  host.onMessage = [this](const std::string&) { host.calls.push_back("box"); };
  Evaluate("SetTimer(90,Show)");
  Evaluate("SetMaxQuestions(2.7)");
  Evaluate("SBCaption('Half way')");
  Evaluate("SetCustomScore('A+')");
  Evaluate("GetImage('map.png')");
  Evaluate("ScoreTest()");
  Evaluate("RemoveAuth()");
  Evaluate("SaveSession()");
  EXPECT_EQ(host.timeLimit, 90);
  // 2.7 becomes 2, which drops the fraction rather than rounding.
  EXPECT_EQ(host.mustAnswer, 2);
  EXPECT_EQ(host.statusCaption, "Half way");
  EXPECT_EQ(Evaluate("SBCaptionText()"), "Half way");
  // The limit's box has no title of its own, unlike the author's messages.
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.notices, (std::vector<std::string>{
                              "This test has a time limit of 1 minute 30 seconds. Click 'Ok' to "
                              "begin test."}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"LimitLabel 90", "box", "StartLimitTimer",
                                                  "CustomScore A+", "Image map.png", "ScoreIt",
                                                  "RemoveAuthorization", "SaveSessionAndClose"}));
  // SetTimer fails without its second argument and with a limit of 100000.
  EXPECT_TRUE(Fails("SetTimer(90)"));
  EXPECT_TRUE(Fails("SetTimer(100000,Show)"));
}

TEST_F(ActionFunctions, ChatActionsRememberTheChannel) {
  host.openChannels.insert("help");
  // An already open channel is only focused. A message to the closed lobby opens it, and a sender
  // name is put before the text with "> ".
  Evaluate("ChatOpen('help')");
  Evaluate("ChatMessage(lobby,,'Welcome')");
  Evaluate("ChatMessage(lobby,proctor,Quiet please)");
  Evaluate("ChatClose(elsewhere)");
  // Closing a channel that is not open sends nothing and leaves the last channel at lobby.
  EXPECT_EQ(Evaluate("ChatLastChannel()"), "lobby");
  Evaluate("ChatClose(help)");
  EXPECT_EQ(Evaluate("ChatLastChannel()"), "help");
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"Focus help", "Open lobby", "Chat lobby Welcome",
                                      "Chat lobby proctor> Quiet please", "Close help"}));
}

TEST_F(ActionFunctions, UnknownFunctionsGiveNothing) {
  EXPECT_EQ(Evaluate("Comment(whatever)"), "");
  // Max yields nothing here, so only "a" is left.
  EXPECT_EQ(Evaluate("Concatenate(a, Max(1,2))"), "a");
  EXPECT_EQ(Evaluate("DoNothing()"), "");
}

}  // namespace
}  // namespace orvane::test
