/*
 * Checks that AppendToArray numbers texts from 1, empty ones included, and that Item gives nullptr
 * for position 0 and past the end.
 */
#include "core/util/TextArray.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TextArrayTest, NumbersAppendedTextsFromOne) {
  TextArray array;
  EXPECT_EQ(array.Item(1), nullptr);
  AppendToArray(array, "first");
  AppendToArray(array, "");
  AppendToArray(array, "third");
  ASSERT_EQ(array.Count(), 3u);
  EXPECT_EQ(array.Item(0), nullptr);
  EXPECT_EQ(*array.Item(1), "first");
  EXPECT_EQ(*array.Item(2), "");
  EXPECT_EQ(*array.Item(3), "third");
  EXPECT_EQ(array.Item(4), nullptr);
}

}  // namespace
}  // namespace orvane
