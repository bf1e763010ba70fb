/*
 * Drives HelpDeskQueue with records parsed by ReadHelpDeskRecord and checks the rows it shows.
 * AddViewUser adds a row, or refreshes the row that has the same userId. RemoveViewUser drops the
 * row named by a record's user. UpdateQue advances every readable waiting time by one tick. Rows
 * stay sorted by waiting time read as a number, with an unreadable time last, and Row looks one up
 * by userId.
 */
#include "core/chat/HelpDeskQueue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvane {
namespace {

HelpDeskRecord Record(std::string text) {
  return ReadHelpDeskRecord(text);
}

// Collects the userIds in display order, so order checks compare a plain list.
std::vector<std::string> Users(const HelpDeskQueue& queue) {
  std::vector<std::string> users;
  for (const HelpDeskRow& row : queue.Rows()) users.push_back(row.userId);
  return users;
}

struct RecordCase {
  std::string record;
  HelpDeskRow expected;
};

void PrintTo(const RecordCase& row, std::ostream* out) {
  *out << '"' << row.record << '"';
}

class HelpDeskRowTest : public testing::TestWithParam<RecordCase> {};

TEST_P(HelpDeskRowTest, ShowsTheRecordAsTheCellsRead) {
  HelpDeskQueue queue;
  queue.AddViewUser(Record(GetParam().record));
  ASSERT_EQ(queue.Rows().size(), 1u);
  EXPECT_EQ(queue.Rows()[0], GetParam().expected);
}

// The display name is "Full (user)" when a full name is given and the bare user otherwise. A
// fractional waiting time shows only its whole part.
INSTANTIATE_TEST_SUITE_P(
    Records, HelpDeskRowTest,
    testing::Values(RecordCase{"alee||Ann Lee||Algebra||125",
                               {"alee", "Ann Lee (alee)", "Algebra", "125"}},
                    RecordCase{"bob||||General||12.9", {"bob", "bob", "General", "12"}},
                    // A waiting time that cannot be read leaves the cell empty.
                    RecordCase{"bob||||General||soon", {"bob", "bob", "General", ""}},
                    RecordCase{"bob", {"bob", "bob", "", ""}}));

// 125 plus three ticks gives 143, so each UpdateQue adds six seconds.
TEST(HelpDeskQueueTest, ThreeTicksAddEighteenSeconds) {
  HelpDeskQueue queue;
  queue.AddViewUser(Record("alee||Ann Lee||Algebra||125"));
  for (int tick = 0; tick < 3; ++tick) queue.UpdateQue();
  EXPECT_EQ(queue.Row("alee")->timeInQue, "143");
}

// The second record's unreadable "x" leaves the stored 30, while name and subject take the new
// values.
TEST(HelpDeskQueueTest, ASecondReportUpdatesTheRowAndKeepsAnUnreadableTime) {
  HelpDeskQueue queue;
  queue.AddViewUser(Record("alee||||Algebra||30"));
  queue.AddViewUser(Record("alee||Ann Lee||Geometry||x"));
  ASSERT_EQ(queue.Rows().size(), 1u);
  EXPECT_EQ(queue.Rows()[0], (HelpDeskRow{"alee", "Ann Lee (alee)", "Geometry", "30"}));
}

// Sorting is numeric, giving 2, 13, 125, although as strings "125" < "13" < "2". c has no time,
// stays last and is still empty after a tick, while d goes from 2 to 8.
TEST(HelpDeskQueueTest, RowsSortByWaitingTimeAsNumbersAndTheTickKeepsTheOrder) {
  HelpDeskQueue queue;
  queue.AddViewUser(Record("a||||Q||125"));
  queue.AddViewUser(Record("b||||Q||13"));
  queue.AddViewUser(Record("c||||Q||x"));
  queue.AddViewUser(Record("d||||Q||2"));
  EXPECT_EQ(Users(queue), (std::vector<std::string>{"d", "b", "a", "c"}));
  queue.UpdateQue();
  EXPECT_EQ(Users(queue), (std::vector<std::string>{"d", "b", "a", "c"}));
  EXPECT_EQ(queue.Row("c")->timeInQue, "");
  EXPECT_EQ(queue.Row("d")->timeInQue, "8");
}

TEST(HelpDeskQueueTest, RemovingTakesOnlyThatUsersRow) {
  HelpDeskQueue queue;
  queue.AddViewUser(Record("a||||Q||1"));
  queue.AddViewUser(Record("b||||Q||2"));
  queue.RemoveViewUser(Record("zed"));
  queue.RemoveViewUser(Record("a||||Q||1"));
  EXPECT_EQ(Users(queue), std::vector<std::string>{"b"});
}

TEST(HelpDeskQueueTest, ARecordWithoutAUserNameIsDropped) {
  HelpDeskQueue queue;
  // An empty user field gives no row at all.
  queue.AddViewUser(Record("||Ann||Q||3"));
  EXPECT_TRUE(queue.Rows().empty());
}

}  // namespace
}  // namespace orvane
