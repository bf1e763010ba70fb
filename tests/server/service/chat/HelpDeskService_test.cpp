#include "server/service/chat/HelpDeskService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/chat/HelpDeskRecord.h"
#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using ::testing::IsEmpty;
using testing::ServerHarness;
using testing::ServiceHarness;

// The queue over loopback: alice waits while taking the student test, root watches.
class HelpDeskQueueTest : public ::testing::Test {
 protected:
  // The record of the next feed message, with its kind; the waiting seconds are left out, as
  // they depend on the clock.
  static std::string NextRecord(testing::TestClient& client) {
    const auto message = client.Next();
    if (!message || message->RequestCC != "HelpDesk->Data") return "(no feed message)";
    HelpDeskRecord record = ReadHelpDeskRecord(message->RequestData);
    EXPECT_TRUE(record.waitedSeconds.has_value()) << message->RequestData;
    return message->RequestParam + " " + record.userName + "|" + record.alias + "|" + record.queue;
  }

  ServerHarness harness;
  std::unique_ptr<testing::TestClient> alice = harness.SignedIn("alice");
  std::unique_ptr<testing::TestClient> bob = harness.SignedIn("bob");
  std::unique_ptr<testing::TestClient> root = harness.SignedIn("root");
};

TEST_F(HelpDeskQueueTest, StaffSeeTheQueueAndAnsweringTakesTheUserOut) {
  ASSERT_EQ(alice->Request("GetTest", "t-students").RequestCC, "TestData");
  alice->Post("HelpDesk");
  // Asking twice keeps one place.
  alice->Post("HelpDesk");
  EXPECT_THAT(alice->Pending(), IsEmpty());

  // A new subscriber hears of everyone waiting, then of every change.
  root->Post("HelpDesk->Connect");
  EXPECT_EQ(NextRecord(*root), "AddUser alice|Alice|t-students");
  bob->Post("HelpDesk");
  EXPECT_EQ(NextRecord(*root), "AddUser bob||General");

  root->Post("HelpDesk->Answer", "ALICE");
  EXPECT_EQ(NextRecord(*root), "RemoveUser alice|Alice|t-students");
  EXPECT_THAT(root->Pending(), IsEmpty());
}

TEST_F(HelpDeskQueueTest, LeavingTheServerLeavesTheQueue) {
  root->Post("HelpDesk->Connect");
  bob->Post("HelpDesk");
  EXPECT_EQ(NextRecord(*root), "AddUser bob||General");
  alice->Post("HelpDesk");
  EXPECT_EQ(NextRecord(*root), "AddUser alice|Alice|General");
  bob.reset();
  EXPECT_EQ(NextRecord(*root), "RemoveUser bob||General");
  alice->Post("LogOut");
  EXPECT_EQ(NextRecord(*root), "RemoveUser alice|Alice|General");
}

TEST_F(HelpDeskQueueTest, OnlyStaffWatchAndAnswer) {
  bob->Post("HelpDesk");
  // Nothing comes back, but once his next request is answered he is in the queue.
  EXPECT_THAT(bob->Pending(), IsEmpty());
  alice->Post("HelpDesk->Connect");
  EXPECT_EQ(alice->NextLine(),
            "Error->Other [] Only help-desk staff may watch the help-desk queue.");
  alice->Post("HelpDesk->Answer", "bob");
  EXPECT_EQ(alice->NextLine(), "Error->Other [] Only help-desk staff may answer the help desk.");
  // bob still waits.
  root->Post("HelpDesk->Connect");
  EXPECT_EQ(NextRecord(*root), "AddUser bob||General");
  // Unsubscribed, root hears nothing more.
  root->Post("HelpDesk->Connect", "-");
  alice->Post("HelpDesk");
  EXPECT_THAT(alice->Pending(), IsEmpty());
  EXPECT_THAT(root->Pending(), IsEmpty());
}

TEST(HelpDeskServiceTest, RecordsCarryTheWholeSecondsWaitedSoFar) {
  ServiceHarness<> harness;
  auto now = std::chrono::steady_clock::time_point{};
  HelpDeskService service(harness.Context(), harness.Shared(), [&now] { return now; });
  service.Register(harness.Routes());
  FakeRequest alice = harness.SignedIn("alice");
  FakeRequest root = harness.SignedIn("root");
  alice.Session().testId = "t-students";

  harness.Dispatch(alice, "HelpDesk");
  now += std::chrono::milliseconds(125'900);
  harness.Dispatch(root, "HelpDesk->Connect");
  now += std::chrono::seconds(3);
  harness.Dispatch(root, "HelpDesk->Answer", "alice");
  ASSERT_EQ(root.Replies().size(), 2u);
  EXPECT_EQ(root.Replies()[0].RequestParam, "AddUser");
  EXPECT_EQ(root.Replies()[0].RequestData, "alice||Alice||t-students||125");
  EXPECT_EQ(root.Replies()[1].RequestParam, "RemoveUser");
  EXPECT_EQ(root.Replies()[1].RequestData, "alice||Alice||t-students||128");
  EXPECT_THAT(alice.Replies(), IsEmpty());
}

// Each asking waits for his alias to be read. One who leaves meanwhile never joins the queue
// (his departure has come and gone), and one who asks again from a second connection meanwhile
// keeps one place.
TEST(HelpDeskServiceTest, TheQueueIsRightWhenAskingWaitsForTheStore) {
  ServiceHarness<> harness({}, testing::StoreTiming::Later);
  const auto now = std::chrono::steady_clock::time_point{};
  HelpDeskService service(harness.Context(), harness.Shared(), [now] { return now; });
  service.Register(harness.Routes());
  FakeRequest alice = harness.SignedIn("alice");
  FakeRequest aliceAgain = harness.SignedIn("alice");
  FakeRequest bob = harness.SignedIn("bob");
  FakeRequest root = harness.SignedIn("root");
  harness.Dispatch(root, "HelpDesk->Connect");

  harness.Dispatch(alice, "HelpDesk");
  harness.Dispatch(aliceAgain, "HelpDesk");
  harness.Dispatch(bob, "HelpDesk");
  bob.Close();
  harness.Clients().Disconnected(*bob.Sender());
  EXPECT_THAT(root.Replies(), IsEmpty());
  harness.RunReady();
  ASSERT_EQ(root.Replies().size(), 1u);
  EXPECT_EQ(root.Replies()[0].RequestParam, "AddUser");
  EXPECT_EQ(root.Replies()[0].RequestData, "alice||Alice||General||0");

  // The queue holds alice alone: a new subscriber is told of her and no one else.
  FakeRequest staff = harness.SignedIn("root");
  harness.Dispatch(staff, "HelpDesk->Connect");
  ASSERT_EQ(staff.Replies().size(), 1u);
  EXPECT_EQ(staff.Replies()[0].RequestData, "alice||Alice||General||0");
}

}  // namespace
}  // namespace orvane::server
