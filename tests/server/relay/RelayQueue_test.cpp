/*
 * Checks RelayQueue ordering and bounds. Pushed notices get sequence numbers from 1 in push order
 * and carry the queue's sender. TakeAll empties the queue, and PutBack places taken notices ahead
 * of newer ones without renumbering them. Table rows show that going past either the notice count
 * or the byte total drops the oldest first, that an over-long newest notice is still kept, and
 * that put-back notices are the first to go when they overflow.
 */
#include "server/relay/RelayQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::server {
namespace {

// Keeps only the bodies so that orders can be compared as plain string lists.
std::vector<std::string> Bodies(const std::vector<RelayNotice>& notices) {
  std::vector<std::string> bodies;
  for (const RelayNotice& notice : notices) bodies.push_back(notice.body);
  return bodies;
}

TEST(RelayQueueTest, NoticesTakenBackGoBeforeTheNewerAndKeepTheirNumbers) {
  // Bounds of 100 notices and 1000 bytes are far above what this test pushes, so nothing is
  // dropped here.
  RelayQueue queue("0123456789abcdef", 100, 1000);
  queue.Push(RelayNotice::Kind::Message, "first");
  queue.Push(RelayNotice::Kind::Gone, "fedcba9876543210");
  std::vector<RelayNotice> taken = queue.TakeAll();
  EXPECT_TRUE(queue.Empty());
  queue.Push(RelayNotice::Kind::Message, "third");
  queue.PutBack(taken);

  const std::vector<RelayNotice> again = queue.TakeAll();
  EXPECT_EQ(Bodies(again), (std::vector<std::string>{"first", "fedcba9876543210", "third"}));
  for (std::size_t index = 0; index < again.size(); ++index) {
    // "third" was pushed after the take yet gets 3, so taking does not reset the counter and
    // PutBack keeps 1 and 2.
    EXPECT_EQ(again[index].sequence, index + 1);
    EXPECT_EQ(again[index].sender, "0123456789abcdef");
  }
  EXPECT_EQ(again[1].kind, RelayNotice::Kind::Gone);
}

TEST(RelayQueueTest, PastEitherBoundTheOldestGo) {
  struct Row {
    const char* bound;
    std::size_t mostNotices;
    std::size_t mostBytes;
    std::vector<std::string> pushed;
    std::vector<std::string> kept;
  };
  // In the bytes row, four 2-byte bodies make 8 bytes against a bound of 6, so "aa" goes and 6
  // bytes remain.
  const std::vector<Row> rows{
      {"notices", 3, 1000, {"a", "b", "c", "d", "e"}, {"c", "d", "e"}},
      {"bytes", 100, 6, {"aa", "bb", "cc", "dd"}, {"bb", "cc", "dd"}},
      // The newest stays, however long it is.
      {"one too long", 100, 6, {"aa", "0123456789"}, {"0123456789"}},
  };
  for (const Row& row : rows) {
    RelayQueue queue("0123456789abcdef", row.mostNotices, row.mostBytes);
    for (const std::string& body : row.pushed) queue.Push(RelayNotice::Kind::Message, body);
    EXPECT_EQ(Bodies(queue.TakeAll()), row.kept) << row.bound;
  }
  // Put back past the bound, the oldest put back go first.
  RelayQueue queue("0123456789abcdef", 3, 1000);
  queue.Push(RelayNotice::Kind::Message, "a");
  queue.Push(RelayNotice::Kind::Message, "b");
  std::vector<RelayNotice> taken = queue.TakeAll();
  queue.Push(RelayNotice::Kind::Message, "c");
  queue.Push(RelayNotice::Kind::Message, "d");
  queue.PutBack(taken);
  // After PutBack the queue holds a, b, c, d against a bound of 3, and a, the oldest of those put
  // back, is the one dropped.
  EXPECT_EQ(Bodies(queue.TakeAll()), (std::vector<std::string>{"b", "c", "d"}));
}

}  // namespace
}  // namespace orvane::server
