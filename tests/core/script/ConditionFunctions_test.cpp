/*
 * Checks how the engine judges a trigger's condition scripts. Each script must yield a
 * "left,Operator,right" text, and that text is compared as plain text. Holds wraps the given
 * scripts into a fresh trigger's condition list and asks engine.ConditionsTrue for a verdict. The
 * tests cover the operators, the empty and "OR" modes, scripts that yield no triple, the Comp*
 * builders and the Or/And combiners.
 */
#include "ScriptFixture.h"

namespace orvane::test {
namespace {

class ConditionFunctions : public ScriptFixture {
 protected:
  /// Whether a trigger whose conditions are these scripts passes in the given mode.
  bool Holds(const std::vector<std::string>& scripts, const std::string& mode = "") {
    auto conditions = std::make_shared<Trigger::EntryList>();
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      // Keys run "C.0", "C.1", ... in script order. Each entry keeps the three-field form of
      // loaded condition entries, with the script as its last field.
      conditions->Add("C." + std::to_string(i), "Condition;0;" + scripts[i]);
    }
    Trigger trigger;
    trigger.SetConditions(conditions);
    // An empty mode needs every condition to hold, while "OR" needs just one.
    return engine.ConditionsTrue(trigger, mode);
  }
};

TEST_F(ConditionFunctions, OperatorsCompareTextsOrdinally) {
  struct Row {
    const char* triple;
    bool holds;
  };
  // The operands are compared as text, not as numbers: "5" is Greater Than "10" because '5' sorts
  // after '1'. Operator names are case-sensitive and must match exactly. The operator is read from
  // the second field, so "a,b,Equals,a,b" fails. Fields after the third are ignored.
  for (const Row& row : {
           Row{"5,Greater Than,10", true},
           Row{"10,Greater Than,9", false},
           Row{"abc,Contains,b", true},
           Row{"abc,Does Not Contain,d", true},
           Row{"abc,Does Not Contain,b", false},
           Row{"a,Greater Than or Equal To,a", true},
           Row{"a,Less Than,b", true},
           Row{"b,Less Than or Equal To,a", false},
           Row{"x,Not Equal,y", true},
           Row{"True,Equals,True", true},
           Row{"True,Equals,true", false},
           Row{"True, Equals,True", false},
           Row{"a,b,Equals,a,b", false},
           Row{"a,equals,a", false},
           Row{"a,Equals,a,ignored", true},
       }) {
    EXPECT_EQ(Holds({row.triple}), row.holds) << row.triple;
  }
}

TEST_F(ConditionFunctions, AllConditionsMustHoldUnlessTheModeIsOr) {
  const std::vector<std::string> twoOfThree = {"1,Equals,1", "1,Equals,2", "2,Equals,2"};
  EXPECT_FALSE(Holds(twoOfThree));
  EXPECT_TRUE(Holds(twoOfThree, "OR"));
  // With no conditions, the all-must-hold mode passes and "OR" fails.
  EXPECT_TRUE(Holds({}));
  EXPECT_FALSE(Holds({}, "OR"));
}

TEST_F(ConditionFunctions, AResultThatIsNoTripleFails) {
  // A result with fewer than three fields, or a script that does not parse, throws instead of
  // counting as false.
  EXPECT_THROW(Holds({"1,Equals"}), ScriptError);
  EXPECT_THROW(Holds({"DispMessage(a"}), ScriptError);
}

TEST_F(ConditionFunctions, BuildersKeepOrDropApostrophes) {
  // CompStr drops the apostrophes around its operand. CompInt keeps them, so "'abc'" differs from
  // "abc" and the next condition fails.
  EXPECT_EQ(Evaluate("CompStr('abc',Equals,abc)"), "abc,Equals,abc");
  EXPECT_TRUE(Holds({"CompStr('abc',Equals,abc)"}));
  EXPECT_FALSE(Holds({"CompInt('abc',Equals,abc)"}));
  EXPECT_EQ(Evaluate("CompBool(True,Equals,True)"), "True,Equals,True");
  host.AddQuestions(2);
  // AddQuestions makes Q1 current, so CompQue sees "Q1" from CurQuestion().
  EXPECT_TRUE(Holds({"CompQue(CurQuestion(),Equals,Q1)"}));
}

TEST_F(ConditionFunctions, OrAndAndCombineTwoComparisons) {
  // Or and And fold two triples into "True,Equals,<result>". Three arguments cannot form two
  // triples, so the call fails.
  EXPECT_EQ(Evaluate("Or(1,Equals,2,3,Equals,3)"), "True,Equals,True");
  EXPECT_EQ(Evaluate("And(1,Equals,2,3,Equals,3)"), "True,Equals,False");
  EXPECT_EQ(Evaluate("And(1,Equals,1,3,Equals,3)"), "True,Equals,True");
  EXPECT_EQ(Evaluate("Or(1,Equals,2,3,Equals,4)"), "True,Equals,False");
  EXPECT_TRUE(Fails("Or(1,Equals,2)"));
}

}  // namespace
}  // namespace orvane::test
