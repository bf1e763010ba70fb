/*
 * Checks the script engine's value functions by evaluating one-call scripts through the fixture's
 * Evaluate and Fails against a host whose constructor sets up three questions. Each table row
 * pairs a script with the exact text Evaluate must return, so quotes, True/False spellings and
 * empty results are part of every expectation. The random draw and the clock are driven through
 * the fixture's nextDraw and loop, so the results stay fixed.
 */
#include "ScriptFixture.h"

namespace orvane::test {
namespace {

class ValueFunctions : public ScriptFixture {
 protected:
  // Question 2 is current and gets no answer, Q1 gets a correct answer, and Q3 gets weight 3 and a
  // wrong answer. That makes NumberAnswered 2 (Q1 and Q3), and MaxQuestions comes from mustAnswer.
  ValueFunctions() {
    host.AddQuestions(3);
    host.current = host.questions.Item(2LL);
    host.curQuestion = 2;
    host.questions.Item(1LL)->SetCurrentAnswer(1);  // correct
    host.questions.Item(3LL)->SetWeight(3);
    host.questions.Item(3LL)->SetCurrentAnswer(2);  // wrong
    host.questions.Item(3LL)->SetCustom1("extra");
    host.mustAnswer = 2;
    engine.SetRuntimeValue("OptionClicked", "Option 2");
    engine.SetRuntimeValue("ButtonClicked", "Next");
  }
};

TEST_F(ValueFunctions, ReportTheRunningTest) {
  struct Row {
    const char* script;
    const char* result;
  };
  for (const Row& row : {
           // For the weighted figures, Q1 counts 1 correct and Q3 counts its weight 3 as
           // incorrect, so the total is 4 and 1 of 4 gives CurWeightedPercent 25. TimeLeft is -1
           // here because the fixture sets no time limit.
           Row{"CurrentUser()", "'alice'"},    Row{"CurrentGroup()", "Class A"},
           Row{"NTUser()", "Alice"},           Row{"NTComputer()", "HALL-7"},
           Row{"CurQuestion()", "Q2"},         Row{"CurrentQuestion()", "2"},
           Row{"NextQuestion()", "Q3"},        Row{"PrevQuestion()", "Q1"},
           Row{"FirstQuestion()", "Q1"},       Row{"LastQuestion()", "Q3"},
           Row{"TotalQuestions()", "3"},       Row{"NumberAnswered()", "2"},
           Row{"MaxQuestions()", "2"},         Row{"QueTOStr(Q3)", "'Statement 3'"},
           Row{"QueTOInt(Q3)", "3"},           Row{"IsCorrect(Q1)", "True"},
           Row{"IsCorrect(Q3)", "False"},      Row{"IsSurvey(Q1)", "False"},
           Row{"NoOfOptions(3)", "4"},         Row{"CurWeight(3)", "3"},
           Row{"CurDifficulty(3)", "1"},       Row{"CurCustom1(3)", "extra"},
           Row{"CurCorrect()", "1"},           Row{"CurIncorrect()", "2"},
           Row{"CurCorrectWeighted()", "1"},   Row{"CurWeightedTotal()", "4"},
           Row{"CurIncorrectWeighted()", "3"}, Row{"CurWeightedPercent()", "25"},
           Row{"TimeEllapsed()", "0"},         Row{"TimeLeft()", "-1"},
           Row{"ButtonClicked()", "Next"},     Row{"OptionClicked()", "'Option 2'"},
           Row{"MsgString()", "''"},           Row{"NoButton()", ""},
       }) {
    EXPECT_EQ(Evaluate(row.script), row.result) << row.script;
  }
}

TEST_F(ValueFunctions, Compute) {
  struct Row {
    const char* script;
    const char* result;
  };
  for (const Row& row : {
           // Min, Max, StrTOInt and the + row drop fractions downward (-1.5 to -2, 2.9 to 2, 7.9
           // plus 0.5 to 7), while division keeps them. An unknown operator such as % and a
           // Substring start past the end give an empty result rather than a failure.
           Row{"Concatenate(ab,cd)", "abcd"},
           Row{"Substring(abcdef,2,3)", "bcd"},
           Row{"Substring(abc,2,10)", "bc"},
           Row{"Substring(abc,5,1)", ""},
           Row{"IntTOStr(5)", "'5'"},
           Row{"StrTOInt('42.7')", "42"},
           Row{"Min(-1.5,1)", "-2"},
           Row{"Max(2.9,1)", "2"},
           Row{"Arithmetic(7,/,2)", "3.5"},
           Row{"Arithmetic(7.9,+,0.5)", "7"},
           Row{"Arithmetic(6,x,7)", "42"},
           Row{"Arithmetic(6,-,7)", "-1"},
           Row{"Arithmetic(6,%,7)", ""},
           Row{"Arithmetic(1,/,3)", "0.333333333333333"},
           Row{"TimePeriodic(5.9)", "5"},
           Row{"TimerEllapsed(60)", "60"},
           Row{"Random(1,1)", "1"},
       }) {
    EXPECT_EQ(Evaluate(row.script), row.result) << row.script;
  }
}

TEST_F(ValueFunctions, RandomDrawsBetweenTheLimits) {
  nextDraw = 0.99;
  EXPECT_EQ(Evaluate("Random(1,6)"), "6");
  nextDraw = 0.5;  // 2.5 goes to the even neighbour
  EXPECT_EQ(Evaluate("Random(1,6)"), "3");
}

TEST_F(ValueFunctions, TimeLeftCountsFromTheLimit) {
  host.timeLimit = 90;
  engine.StartElapsedClock();
  // 30000 ms on the loop is 30 seconds, which leaves 60 of the 90-second limit.
  loop.AdvanceBy(30000);
  EXPECT_EQ(Evaluate("TimeEllapsed()"), "30");
  EXPECT_EQ(Evaluate("TimeLeft()"), "60");
}

TEST_F(ValueFunctions, WhatCannotBeReadFails) {
  // Each script names a missing question, an unreadable number, bad Substring bounds, a zero
  // divisor, too few arguments or a non-number. Unlike Substring(abc,5,1), these fail outright.
  for (const char* script :
       {"QueTOStr(Q9)", "NoOfOptions(9)", "StrTOInt(word)", "Substring(abc,0,1)",
        "Substring(abc,1,-1)", "Arithmetic(1,/,0)", "Concatenate(a)", "Min(1,x)"}) {
    EXPECT_TRUE(Fails(script)) << script;
  }
  // Looking a question up by id never adds one.
  EXPECT_EQ(host.questions.Count(), 3u);
}

TEST_F(ValueFunctions, NoWeightedPercentBeforeAnythingCounts) {
  // With both answers cleared nothing counts, so the weighted total the percentage divides by is
  // zero.
  host.questions.Item(1LL)->SetCurrentAnswer(0);
  host.questions.Item(3LL)->SetCurrentAnswer(0);
  EXPECT_TRUE(Fails("CurWeightedPercent()"));
}

}  // namespace
}  // namespace orvane::test
