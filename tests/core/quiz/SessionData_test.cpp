/*
 * Checks the session text that Parse reads and Build writes. It holds a first line naming the
 * current question, a line of variables, an optional order line marked {ORDER}, and one
 * pipe-separated answer per line after that. Build escapes what Parse would split on and leaves
 * out entries it cannot escape, so Parse reads back the same data for the entries kept.
 */
#include "core/quiz/SessionData.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SessionDataTest, ParseReadsEveryLine) {
  // CurQuestion takes the text up to the next = or ;. On the second line the first field is
  // skipped, empty or =-less pairs are dropped, and a value keeps any later = signs. Answer lines
  // with fewer than three fields, or blank ones, are skipped; the flag is true only for True, and
  // %64 reads as a pipe.
  const SessionData session = SessionData::Parse(
      "Saved=1;CurQuestion=q2=extra;Other\r\n"
      "ignored|:|score=5|:|name=a=b|:||:|noequals\r\n"
      "{ORDER}|q2,q1,q3\r\n"
      "label|Paris%64London|q1|True\r\n"
      "\r\n"
      "x|typed|2\r\n"
      "x|short\r\n"
      "x||q3|maybe\r\n");
  EXPECT_EQ(session.curQuestion, "q2");
  EXPECT_EQ(session.variables, (std::vector<SessionVariable>{{"score", "5"}, {"name", "a=b"}}));
  EXPECT_EQ(session.order, "q2,q1,q3");
  EXPECT_EQ(session.answers, (std::vector<SessionAnswer>{{"label", "Paris|London", "q1", true},
                                                         {"x", "typed", "2", false},
                                                         {"x", "", "q3", false}}));
}

TEST(SessionDataTest, FirstLineWithoutACurQuestionValueNamesNoQuestion) {
  // The key compares without case, as the next check shows, but the value must be non-empty.
  for (const char* first : {"", "Other=1", "CurQuestion", "CurQuestion=", "Cur=3;X"}) {
    EXPECT_EQ(SessionData::Parse(first).curQuestion, "") << first;
  }
  EXPECT_EQ(SessionData::Parse("curquestion=4").curQuestion, "4");
}

TEST(SessionDataTest, ThirdLineIsAnOrderOnlyWithItsMarker) {
  // The third line is an order only when it starts with the exact {ORDER}| marker; a marker
  // followed by an empty list gives an empty order, not a missing one.
  EXPECT_FALSE(SessionData::Parse("CurQuestion=1\r\n\r\nq1,q2").order.has_value());
  EXPECT_FALSE(SessionData::Parse("CurQuestion=1\r\n\r\n{ORDER}").order.has_value());
  EXPECT_FALSE(SessionData::Parse("CurQuestion=1\r\n\r\n{order}|q1").order.has_value());
  EXPECT_EQ(SessionData::Parse("CurQuestion=1\r\n\r\n{ORDER}|").order, "");
}

SessionData SampleSession() {
  SessionData session;
  session.curQuestion = "q2";
  session.variables = {{"score", "5"}, {"note", "a%3Db"}};
  session.order = "q2,q1";
  session.answers = {{"Statement (1)", "Line\r\none|two", "q1", true}, {"", "", "q2", false}};
  return session;
}

TEST(SessionDataTest, BuildWritesWhatParseReads) {
  const SessionData session = SampleSession();
  // Parentheses in labels, and CRLF and pipes in answers, become escape codes, while a variable
  // value's own percent code is written unchanged; a false flag is written as False.
  EXPECT_EQ(session.Build(),
            "CurQuestion=q2\r\n"
            "{VARIABLES}|:|score=5|:|note=a%3Db\r\n"
            "{ORDER}|q2,q1\r\n"
            "Statement %611%60|Line%CRone%64two|q1|True\r\n"
            "||q2|False\r\n");
  EXPECT_EQ(SessionData::Parse(session.Build()), session);
  SessionData bare;
  bare.curQuestion = "3";
  EXPECT_EQ(SessionData::Parse(bare.Build()), bare);
}

TEST(SessionDataTest, BuildLeavesOutEntriesThatWouldBreakTheText) {
  SessionData session = SampleSession();
  // Names holding = or left empty, values holding the |:| separator or a line break, and question
  // ids holding a pipe or line break would change how the text splits. Build omits them, and the
  // rest reads back unchanged.
  session.variables.push_back({"bad=name", "1"});
  session.variables.push_back({"", "1"});
  session.variables.push_back({"split", "a|:|b"});
  session.variables.push_back({"inject", "x\r\nCurQuestion=9"});
  session.answers.push_back({"", "a", "q|3", false});
  session.answers.push_back({"", "a", "q\r\n3", false});
  const SessionData read = SessionData::Parse(session.Build());
  EXPECT_EQ(read, SampleSession());

  // An order holding a line break is dropped whole, and a current question holding ; is written
  // empty, since it would carry a second key; the answers are unaffected.
  session.order = "q1\r\nq2";
  session.curQuestion = "q1;CurQuestion=q2";
  const SessionData unordered = SessionData::Parse(session.Build());
  EXPECT_FALSE(unordered.order.has_value());
  EXPECT_EQ(unordered.curQuestion, "");
  EXPECT_EQ(unordered.answers, SampleSession().answers);
}

}  // namespace
}  // namespace orvane
