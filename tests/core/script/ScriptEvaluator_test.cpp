#include "core/script/ScriptEvaluator.h"

#include "core/script/ScriptError.h"

#include <gtest/gtest.h>

#include <map>

namespace orvane {
namespace {

/// An evaluator whose functions are a table of fixed results; every call is recorded.
class EvaluatorFixture : public ::testing::Test {
 protected:
  std::string Evaluate(const std::string& text) {
    bool waitReport = false;
    return ScriptEvaluator(
               [this](const std::string& name, const std::string& argumentText, bool&) {
                 calls.push_back(name + "[" + argumentText + "]");
                 const auto found = results.find(name);
                 return found == results.end() ? std::string() : found->second;
               },
               variables, budget)
        .EvaluateScript(text, waitReport);
  }

  std::map<std::string, std::string> results;
  std::vector<std::string> calls;
  VariableStore variables;
  WorkBudget budget;
};

TEST_F(EvaluatorFixture, IdenticalCallsShareOneResult) {
  results["Random"] = "4";
  results["Concatenate"] = "44";
  EXPECT_EQ(Evaluate("Concatenate(Random(1,6),Random(1,6))"), "44");
  EXPECT_EQ(calls, (std::vector<std::string>{"Random[1,6]", "Concatenate[4,4]"}));
}

TEST_F(EvaluatorFixture, CallsRunInnermostFirstWithNamesAsWritten) {
  results["Max"] = "2";
  Evaluate("Concatenate(a, Max(1,2))");
  // The blank after the comma belongs to the name.
  EXPECT_EQ(calls, (std::vector<std::string>{" Max[1,2]", "Concatenate[a,]"}));
}

TEST_F(EvaluatorFixture, TextWithoutCallsOnlyHasItsVariablesReplaced) {
  variables.DefineVariable(0, "name", "Bo");
  EXPECT_EQ(Evaluate("Hello %name%, 5 > 3"), "Hello Bo, 5 > 3");
  EXPECT_TRUE(calls.empty());
}

TEST_F(EvaluatorFixture, ResultsAreRescannedAsCalls) {
  results["Make"] = "Inner(x)";
  results["Inner"] = "done";
  EXPECT_EQ(Evaluate("Make()"), "done");
  EXPECT_EQ(calls, (std::vector<std::string>{"Make[]", "Inner[x]"}));
}

TEST_F(EvaluatorFixture, ConstructsAreHandedOverWhole) {
  EXPECT_EQ(Evaluate("If(CompInt(1,Equals,1),DispMessage(a),DispMessage(b))"), "");
  EXPECT_EQ(calls,
            (std::vector<std::string>{"If[CompInt(1,Equals,1),DispMessage(a),DispMessage(b)]"}));
  calls.clear();
  Evaluate("And2(SetVar(x%701),DispMessage(%x%))");
  EXPECT_EQ(calls, (std::vector<std::string>{"And2[SetVar(x%701),DispMessage(%x%)]"}));
}

TEST_F(EvaluatorFixture, MalformedTextsFail) {
  for (const char* text : {"DispMessage(a", "(a)", "a)(b", "If(a,b"}) {
    EXPECT_THROW(Evaluate(text), ScriptError) << text;
  }
}

TEST_F(EvaluatorFixture, ACallThatRebuildsItselfIsStopped) {
  results["Again"] = "Again()";
  EXPECT_THROW(Evaluate("Again()"), ScriptError);
}

TEST_F(EvaluatorFixture, AResultThatGrowsWithoutBoundIsStopped) {
  results["Grow"] = std::string(20000, 'x');
  EXPECT_THROW(Evaluate("Grow()Grow()|Grow()"), ScriptError);
}

// Every pass over the text spends its length: the text on entry (9), the pass that calls C (9),
// then the one that would call B (6) goes past 20 and stops the evaluation before B runs.
TEST_F(EvaluatorFixture, RunningOutOfWorkStopsBeforeTheNextCall) {
  budget = WorkBudget(20);
  try {
    Evaluate("A(B(C()))");
    ADD_FAILURE() << "the evaluation was not stopped";
  } catch (const ScriptError& error) {
    EXPECT_STREQ(error.what(), kWorkBudgetMessage);
  }
  EXPECT_EQ(calls, std::vector<std::string>{"C[]"});
  // The budget stays spent until the next dispatch restarts it, however small the next text.
  EXPECT_THROW(Evaluate("x"), ScriptError);
  budget.Restart();
  EXPECT_EQ(Evaluate("x"), "x");
}

TEST(WorkBudget, AHugeCountDoesNotWrapRoundToASmallTotal) {
  WorkBudget budget(100);
  budget.Spend(60);
  EXPECT_THROW(budget.Spend(static_cast<std::size_t>(-1)), ScriptError);
  EXPECT_TRUE(budget.Exhausted());
  EXPECT_THROW(budget.Spend(0), ScriptError);
}

}  // namespace
}  // namespace orvane
