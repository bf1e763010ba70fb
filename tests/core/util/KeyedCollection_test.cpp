/*
 * Tests KeyedCollection, an ordered list of key and value entries found by key without regard to
 * letter case, code page letters included, or by position counted from one. Each test starts from
 * the four entries the fixture adds. The cases cover refused duplicates and removal that moves
 * later positions down while key lookup still finds the moved entries. They also cover re-adding a
 * removed key at the end, copies that stay independent and values edited in place.
 */
#include "core/util/KeyedCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

class KeyedCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT stops the test if any add fails, so every test can rely on exactly these four entries
    // at positions 1 to 4.
    ASSERT_TRUE(m_collection.Add("T.1", 10));
    ASSERT_TRUE(m_collection.Add("T.2", 20));
    ASSERT_TRUE(m_collection.Add("Timer.3", 30));
    ASSERT_TRUE(m_collection.Add("T.4", 40));
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : m_collection) keys.push_back(entry.key);
    return keys;
  }

  KeyedCollection<int> m_collection;
};

TEST_F(KeyedCollectionTest, LooksUpKeysWithoutRegardToLetterCase) {
  ASSERT_NE(m_collection.Item("timer.3"), nullptr);
  EXPECT_EQ(*m_collection.Item("TIMER.3"), 30);
  EXPECT_TRUE(m_collection.Contains("t.1"));
  EXPECT_EQ(m_collection.Item("T.5"), nullptr);
  // The key keeps the letter case it was added with.
  EXPECT_EQ(m_collection.KeyAt(3), "Timer.3");
}

TEST_F(KeyedCollectionTest, FoldsCodePageLettersToo) {
  ASSERT_TRUE(m_collection.Add("\xC9l\xE8ve", 1));  // Élève
  EXPECT_TRUE(m_collection.Contains("\xE9l\xC8VE"));
  // "\xE9L\xC8VE" folds to the same key as "\xC9l\xE8ve", so Add refuses it and returns false.
  EXPECT_FALSE(m_collection.Add("\xE9L\xC8VE", 2));
}

TEST_F(KeyedCollectionTest, AddingAPresentKeyFailsAndChangesNothing) {
  EXPECT_FALSE(m_collection.Add("t.2", 99));
  EXPECT_EQ(*m_collection.Item("T.2"), 20);
  EXPECT_EQ(m_collection.Count(), 4u);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"T.1", "T.2", "Timer.3", "T.4"}));
}

TEST_F(KeyedCollectionTest, RemovalKeepsOrderAndRenumbersPositions) {
  EXPECT_TRUE(m_collection.Remove("t.2"));
  EXPECT_FALSE(m_collection.Remove("T.2"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"T.1", "Timer.3", "T.4"}));
  EXPECT_EQ(*m_collection.ItemAt(2), 30);
  EXPECT_EQ(*m_collection.Item("T.4"), 40);  // lookups follow the moved entries

  EXPECT_TRUE(m_collection.RemoveAt(1));
  // Position 0 is never valid. After two removals only two entries remain, so position 3 is past
  // the end.
  EXPECT_FALSE(m_collection.RemoveAt(0));
  EXPECT_FALSE(m_collection.RemoveAt(3));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Timer.3", "T.4"}));
  EXPECT_EQ(*m_collection.ItemAt(1), 30);
  EXPECT_EQ(m_collection.ItemAt(3), nullptr);
  // Out of range, ItemAt gives nullptr and KeyAt gives an empty string.
  EXPECT_EQ(m_collection.KeyAt(3), "");

  // A removed key may be added again; it goes to the end.
  EXPECT_TRUE(m_collection.Add("T.2", 21));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Timer.3", "T.4", "T.2"}));
  EXPECT_EQ(*m_collection.Item("Timer.3"), 30);
}

TEST_F(KeyedCollectionTest, ClearEmptiesAndCopiesAreIndependent) {
  // The copy holds its own entries, so clearing the source leaves it with all four.
  KeyedCollection<int> copy = m_collection;
  m_collection.Clear();
  EXPECT_TRUE(m_collection.Empty());
  EXPECT_FALSE(m_collection.Contains("T.1"));
  EXPECT_TRUE(m_collection.Add("T.1", 11));

  EXPECT_EQ(copy.Count(), 4u);
  EXPECT_EQ(*copy.Item("t.1"), 10);
  copy = m_collection;
  EXPECT_EQ(copy.Count(), 1u);
  EXPECT_EQ(*copy.Item("T.1"), 11);
}

TEST_F(KeyedCollectionTest, ValuesChangeInPlaceThroughIteration) {
  for (auto& entry : m_collection) entry.value += 1;
  EXPECT_EQ(*m_collection.Item("T.1"), 11);
  *m_collection.ItemAt(4) = 0;
  EXPECT_EQ(*m_collection.Item("t.4"), 0);
}

}  // namespace
}  // namespace orvane
