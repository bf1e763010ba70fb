// The script advice of the test-author guide, run by the real engine on the guide's own example
// files: how to compare numbers, and how a ':' survives the evaluator.

#include "DocumentFiles.h"
#include "ScriptFixture.h"
#include "core/quiz/TestDocument.h"

namespace orvane::test {
namespace {

/// An example document of the guide, with the CR LF line ends the server sends.
LoadedTest LoadExample(const std::string& name) {
  return LoadTestDocument(ReadDocumentFile("docs/examples/" + name), [] { return 0.0; });
}

class GuideScripts : public ScriptFixture {
 protected:
  /// The triggers of an example file on a test of `questions` questions, the first `answered`
  /// of them answered.
  void LoadTriggers(const std::string& example, int questions, int answered) {
    const LoadedTest test = LoadExample(example);
    Load(test.TriggerData, test.variableLines);
    host.AddQuestions(questions);
    for (int position = 1; position <= answered; ++position) {
      host.questions.Item(static_cast<long long>(position))->SetCurrentAnswer(1);
    }
  }

  bool Holds(const std::string& condition) {
    auto conditions = std::make_shared<Trigger::EntryList>();
    conditions->Add("C.1", "Condition;0;" + condition);
    Trigger trigger;
    trigger.SetConditions(conditions);
    return engine.ConditionsTrue(trigger, "");
  }
};

struct AnsweredCase {
  int answered;
  bool atLeastFive;
};

class AtLeastFiveAnswered : public GuideScripts,
                            public ::testing::WithParamInterface<AnsweredCase> {};

// Comparisons compare texts, so "12" sorts before "5": the guide's example compares the larger
// of the count and 5 with the count, which holds from 5 answers on, however many digits.
TEST_P(AtLeastFiveAnswered, TheExampleConditionFollowsTheCount) {
  const AnsweredCase& test = GetParam();
  LoadTriggers("reference-scripts.txt", 15, test.answered);
  engine.RaiseTriggerEvent(5, "ButtonClicked", "Next");
  EXPECT_EQ(host.statusCaption == "Five or more answered - keep going", test.atLeastFive);
  EXPECT_EQ(Holds("CompInt(Max(NumberAnswered(),5),Equals,NumberAnswered())"), test.atLeastFive);
  // What the guide used to advise goes wrong once the count has two digits.
  EXPECT_EQ(Holds("CompInt(NumberAnswered(),Greater Than or Equal To,5)"),
            test.atLeastFive && test.answered < 10);
}

INSTANTIATE_TEST_SUITE_P(Counts, AtLeastFiveAnswered,
                         ::testing::Values(AnsweredCase{3, false}, AnsweredCase{4, false},
                                           AnsweredCase{5, true}, AnsweredCase{9, true},
                                           AnsweredCase{12, true}));

struct EscapeCase {
  const char* name;
  const char* script;
  const char* shown;
};

class EscapesInText : public GuideScripts, public ::testing::WithParamInterface<EscapeCase> {};

// Every call turns a ':' of its arguments into ';' and then undoes the escapes, so "%65" gives
// a ':' to the call that reads it; text that passes through an inner call into an outer one
// needs the '%' escaped once more for each call it passes.
TEST_P(EscapesInText, ReachesTheStatusBarAsTheGuideSays) {
  host.timeLimit = 600;
  Evaluate(GetParam().script);
  EXPECT_EQ(host.statusCaption, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EscapesInText,
    ::testing::Values(
        EscapeCase{"RawColon", "SBCaption(Note: read it)", "Note; read it"},
        EscapeCase{"Escaped", "SBCaption(Note%65 read it)", "Note: read it"},
        EscapeCase{"EscapedOnceThroughAnInnerCall",
                   "SBCaption(Concatenate(Time left%65 ,TimeLeft()))", "Time left; 600"},
        EscapeCase{"EscapedTwiceThroughAnInnerCall",
                   "SBCaption(Concatenate(Time left%2565 ,TimeLeft()))", "Time left: 600"},
        EscapeCase{"EscapedOnceInABranch",
                   "If(CompInt(1,Equals,1),SBCaption(Note%65 read it),DoNothing())",
                   "Note; read it"},
        EscapeCase{"EscapedTwiceInABranch",
                   "If(CompInt(1,Equals,1),SBCaption(Note%2565 read it),DoNothing())",
                   "Note: read it"},
        EscapeCase{"CommaEscapedTwiceThroughAnInnerCall",
                   "SBCaption(Concatenate(Well done%2570 ,CurrentUser()))", "Well done, alice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideScripts, TheExampleTriggersShowTheirColons) {
  LoadTriggers("reference-scripts.txt", 2, 0);
  host.timeLimit = 600;
  Evaluate("RunTrig(Welcome,Ignore)");
  EXPECT_EQ(host.messages, std::vector<std::string>{"Welcome: read each question twice."});
  Evaluate("RunTrig(Left,Ignore)");
  EXPECT_EQ(host.statusCaption, "Time left: 600");
}

TEST_F(GuideScripts, TheHintTemplateCountsItsHintsAndSaysSo) {
  LoadedTest test = LoadExample("template-scripted-hint.txt");
  host.questions = std::move(test.QuizDat);
  host.current = host.questions.Item(1LL);
  host.curQuestion = 1;
  Load(test.TriggerData, test.variableLines);
  engine.CustomButtonClicked(1);
  engine.CustomButtonClicked(1);
  EXPECT_EQ(host.current->NoOfOptions(), 2);
  engine.RaiseTriggerEvent(6);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Hints used: 2"});
}

}  // namespace
}  // namespace orvane::test
