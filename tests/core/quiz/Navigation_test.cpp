#include "core/quiz/Navigation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class NavigationTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) set.AddObj("");
  }

  void Skip(std::initializer_list<long long> positions) {
    for (long long position : positions) set.Item(position)->SetSkipped(true);
  }

  Questions set;
};

TEST_F(NavigationTest, ForwardMovesPassSkippedQuestionsButNotTheLast) {
  Skip({2, 3, 5});
  EXPECT_EQ(NextPosition(set, 1), 4);
  EXPECT_EQ(NextPosition(set, 4), 5);  // the last one shows even when skipped
  EXPECT_EQ(NextPosition(set, 5), 5);
  EXPECT_EQ(NextPosition(set, 7), 7);  // a script may have put it beyond the end
}

TEST_F(NavigationTest, BackwardMovesPassSkippedQuestionsButNotTheFirst) {
  Skip({1, 2, 3});
  EXPECT_EQ(PreviousPosition(set, 4), 1);
  EXPECT_EQ(PreviousPosition(set, 1), 1);
  set.Item(1)->SetSkipped(false);
  set.Item(2)->SetSkipped(false);
  EXPECT_EQ(PreviousPosition(set, 4), 2);
  EXPECT_EQ(PreviousPosition(set, 5), 4);
}

TEST_F(NavigationTest, NextScoresOnceEnoughIsAnsweredOrPastTheEnd) {
  set.Item(4)->SetCurrentAnswer(1);
  set.Item(5)->SetCurrentAnswer2("typed");
  EXPECT_FALSE(MustScoreOnNext(set, 3, 1));
  set.Item(1)->SetCurrentAnswer(2);
  EXPECT_TRUE(MustScoreOnNext(set, 3, 1));  // wherever the user is
  EXPECT_FALSE(MustScoreOnNext(set, 5, 5));
  EXPECT_TRUE(MustScoreOnNext(set, 5, 6));
}

}  // namespace
}  // namespace orvane
