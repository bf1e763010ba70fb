/*
 * Checks that a RelayedSession turned into fields by Write and parsed back by Read keeps its
 * activity, test id, scored flag and optional progress, and that Read refuses field lists it could
 * not have written. Read takes the whole field list and the index where the written fields begin.
 */
#include "server/service/cluster/RelayedSession.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::server {
namespace {

TEST(RelayedSessionTest, ReadsBackWhatItWroteAfterTheFirstFields) {
  QuestionProgress progress;
  progress.position = 7;
  progress.statement = "Seven | or \\n more?";
  progress.answer = "";
  progress.correct = true;
  progress.weight = -3;
  for (const RelayedSession& written :
       {RelayedSession{ClientActivity::AnsweredQuestion, "t-1", false, progress},
        RelayedSession{ClientActivity::Scored, "t-2", true, std::nullopt},
        RelayedSession{ClientActivity::SignedIn, "", false, std::nullopt}}) {
    // A leading "name" field comes before the written ones, and Read is given index 1, so this
    // also checks that Read starts where it is told.
    RelayTopics::Fields fields{"name"};
    const RelayTopics::Fields relayed = written.Write();
    fields.insert(fields.end(), relayed.begin(), relayed.end());
    const auto read = RelayedSession::Read(fields, 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->what, written.what);
    EXPECT_EQ(read->testId, written.testId);
    EXPECT_EQ(read->testScored, written.testScored);
    ASSERT_EQ(read->lastProgress.has_value(), written.lastProgress.has_value());
    // With no progress written there is nothing more to compare, so the loop moves on.
    if (!read->lastProgress) continue;
    EXPECT_EQ(read->lastProgress->position, 7);
    EXPECT_EQ(read->lastProgress->statement, progress.statement);
    EXPECT_TRUE(read->lastProgress->correct);
    EXPECT_EQ(read->lastProgress->weight, -3);
  }
}

TEST(RelayedSessionTest, FieldsItDidNotWriteAreNothing) {
  const RelayTopics::Fields good = RelayedSession{}.Write();
  struct Case {
    const char* why;
    std::size_t field;
    std::string value;
  };
  // Each case swaps one field of a default record for a value Read must refuse. Indices count from
  // the first written field, since Read starts at 0 here.
  const Case cases[] = {
      {"an activity past the last", 0, "5"},
      {"a negative activity", 0, "-1"},
      {"an activity that is no number", 0, "x"},
      {"a position with more after it", 4, "3a"},
      {"an empty weight", 8, ""},
  };
  for (const Case& bad : cases) {
    RelayTopics::Fields fields = good;
    fields[bad.field] = bad.value;
    EXPECT_FALSE(RelayedSession::Read(fields, 0)) << bad.why;
  }
  // A list one field short is refused, while the untouched list still reads.
  RelayTopics::Fields shorter = good;
  shorter.pop_back();
  EXPECT_FALSE(RelayedSession::Read(shorter, 0)) << "one field short";
  EXPECT_TRUE(RelayedSession::Read(good, 0));
}

}  // namespace
}  // namespace orvane::server
