#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/quiz/QuestionProgress.h"
#include "server/service/admin/OperatorService.h"
#include "server/service/admin/ServerViewFeed.h"
#include "server/service/admin/UserManagerFeed.h"
#include "server/service/chat/ChatService.h"
#include "server/service/chat/HelpDeskService.h"
#include "support/server/FakeClusterRelay.h"
#include "support/server/ReplyLines.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using ::testing::ElementsAre;
using testing::FakeRelayHub;
using testing::FakeRequest;
using ::testing::IsEmpty;
using testing::ServiceHarness;
using testing::StoreTiming;

/// One server process on the shared database, with the services whose state is kept alike.
struct Process {
  /// `snapshotWait` is how long its chat waits for the others' channels once it has started.
  explicit Process(FakeRelayHub& hub,
                   std::chrono::milliseconds snapshotWait = std::chrono::milliseconds(0))
      : harness({}, StoreTiming::AtOnce, &hub.Join()),
        chat(harness.Context(), harness.Shared(), snapshotWait) {
    chat.Register();
    helpDesk.Register(harness.Routes());
    serverView.Register(harness.Routes());
    userManager.Register(harness.Routes());
  }

  ServiceHarness<> harness;
  ChatService chat;
  HelpDeskService helpDesk{harness.Context(), harness.Shared()};
  ServerViewFeed serverView{harness.Context(), harness.Shared()};
  UserManagerFeed userManager{harness.Context(), harness.Shared().clients};
  AttemptRecorder attempts{harness.Context()};
  OperatorService operatorService{harness.Context(), harness.Shared(), attempts};
};

// root watches on the first process; alice and bob take tests on the second.
class AcrossProcessesTest : public ::testing::Test {
 protected:
  // Both started alone: their chat waits for no one.
  AcrossProcessesTest() {
    hub.Deliver();
    first.harness.RunReady();
    second.harness.RunReady();
  }

  void Open(Process& process, FakeRequest& taker, const std::string& testId) {
    taker.Session().OpenTest(testId);
    process.harness.Activity().Reported(*taker.Sender(), ClientActivity::OpenedTest);
  }
  void Answer(Process& process, FakeRequest& taker, long long position) {
    QuestionProgress progress;
    progress.position = position;
    progress.statement = "Question " + std::to_string(position) + "?";
    progress.weight = 1;
    taker.Session().lastProgress = progress;
    process.harness.Activity().Reported(*taker.Sender(), ClientActivity::AnsweredQuestion);
  }

  // Everything the client got since the last call, as "code [parameter] data", once what was
  // relayed so far has been heard everywhere.
  std::vector<std::string> Heard(FakeRequest& client) {
    hub.Deliver();
    return m_replies.Since(client);
  }

  FakeRelayHub hub;
  Process first{hub};
  Process second{hub};
  FakeRequest root = first.harness.SignedIn("root");
  FakeRequest alice = second.harness.SignedIn("alice");
  FakeRequest bob = second.harness.SignedIn("bob");

 private:
  testing::ReplyLines m_replies;
};

TEST_F(AcrossProcessesTest, TheHelpDeskQueueIsOneForEveryProcess) {
  first.harness.Dispatch(root, "HelpDesk->Connect");
  FakeRequest staffThere = second.harness.SignedIn("root");
  second.harness.Dispatch(staffThere, "HelpDesk->Connect");
  Open(second, alice, "t-students");
  second.harness.Dispatch(alice, "HelpDesk");
  second.harness.Dispatch(bob, "HelpDesk");
  EXPECT_THAT(Heard(root), ElementsAre("HelpDesk->Data [AddUser] alice||Alice||t-students||0",
                                       "HelpDesk->Data [AddUser] bob||||General||0"));
  EXPECT_THAT(Heard(staffThere), ElementsAre("HelpDesk->Data [AddUser] alice||Alice||t-students||0",
                                             "HelpDesk->Data [AddUser] bob||||General||0"));

  // Answered on the first process, he leaves the queue of both.
  first.harness.Dispatch(root, "HelpDesk->Answer", "ALICE");
  EXPECT_THAT(Heard(root), ElementsAre("HelpDesk->Data [RemoveUser] alice||Alice||t-students||0"));
  EXPECT_THAT(Heard(staffThere),
              ElementsAre("HelpDesk->Data [RemoveUser] alice||Alice||t-students||0"));

  // A taker's process that stops takes him out of the queue.
  hub.Stop(static_cast<const FakeRelayHub::Relay&>(second.harness.Context().relay));
  EXPECT_THAT(Heard(root), ElementsAre("HelpDesk->Data [RemoveUser] bob||||General||0"));
}

TEST_F(AcrossProcessesTest, TheServerViewHearsTakersOfEveryProcessAndMessagesReachThem) {
  first.harness.Dispatch(root, "AdminListenTest", "t-students");
  Open(second, alice, "t-students");
  Answer(second, alice, 1);
  Answer(second, alice, 2);
  Open(second, bob, "t-admins");
  EXPECT_THAT(Heard(root),
              ElementsAre("AdminListenData [UserAdd] alice||||||||||",
                          "AdminListenData [UserUpdate] alice||1||Question 1?||||False||1",
                          "AdminListenData [UserUpdate] alice||2||Question 2?||||False||1"));

  first.harness.Dispatch(root, "TestwideMessage", "t-students", "Ten minutes left.");
  EXPECT_THAT(Heard(root), ElementsAre("Status->OK [] "));
  EXPECT_THAT(Heard(alice), ElementsAre("SysMessage [] Ten minutes left."));
  EXPECT_THAT(Heard(bob), IsEmpty());

  // A second administrator, on the taker's process, is told of her as she is now.
  FakeRequest late = second.harness.SignedIn("root");
  second.harness.Dispatch(late, "AdminListenTest", "t-students");
  EXPECT_THAT(Heard(late),
              ElementsAre("AdminListenData [UserAdd] alice||2||Question 2?||||False||1"));
}

TEST_F(AcrossProcessesTest, TheOperatorReachesAndBootsTheClientsOfEveryProcess) {
  first.harness.Dispatch(root, "AdminListenTest", "t-students");
  Open(second, alice, "t-students");
  Heard(root);
  EXPECT_EQ(first.operatorService.Handle("message\ttest\tt-students\tTime is up soon."),
            "ok Sent to 1 client.");
  EXPECT_EQ(first.operatorService.Handle("message\tuser\tBOB\tSee me."), "ok Sent to 1 client.");
  EXPECT_THAT(Heard(alice), ElementsAre("SysMessage [] Time is up soon."));
  EXPECT_THAT(Heard(bob), ElementsAre("SysMessage [] See me."));

  EXPECT_EQ(first.operatorService.Handle("boot\tuser\talice\tYou are done."),
            "ok Sent to 1 client.");
  EXPECT_THAT(Heard(alice), ElementsAre("BootFromTest [] You are done."));
  EXPECT_EQ(alice.Session().testId, "");
  EXPECT_THAT(Heard(root), ElementsAre("AdminListenData [UserRemove] alice||||||||||"));
  EXPECT_EQ(first.operatorService.Handle("boot\tuser\talice\tAgain."),
            "error alice is not taking a test.");
}

TEST_F(AcrossProcessesTest, FailedLoginsOnOneProcessLockTheNameOnTheOthers) {
  const auto now = LoginThrottle::Clock::now();
  for (int attempt = 0; attempt < 12; ++attempt) {
    first.harness.Shared().logins.RecordFailure("carol", "192.0.2.9", now);
  }
  hub.Deliver();
  EXPECT_TRUE(second.harness.Context().throttle.IsLockedAnywhere("carol", now));
  second.harness.Shared().logins.Unlock("carol");
  hub.Deliver();
  EXPECT_FALSE(first.harness.Context().throttle.IsLockedAnywhere("carol", now));
}

TEST_F(AcrossProcessesTest, ARenameReachesTheSessionsOfEveryProcess) {
  first.harness.Context().activity.AccountChanged("alice", "alicia", {"Administrators", "1,1,1"});
  hub.Deliver();
  EXPECT_EQ(alice.Session().userName, "alicia");
  EXPECT_EQ(alice.Session().permissions, "1,1,1");
  ASSERT_EQ(first.harness.Shared().clients.SignedInAs("alicia").size(), 1u);
  EXPECT_TRUE(first.harness.Shared().clients.SignedInAs("alicia").front()->Session().IsStaff());
}

// A process that starts while the others run is told who is signed in, what they take and who
// waits at the help desk.
TEST_F(AcrossProcessesTest, AProcessThatStartsLaterIsToldWhatTheOthersHold) {
  Open(second, alice, "t-students");
  Answer(second, alice, 3);
  second.harness.Dispatch(bob, "HelpDesk");
  hub.Deliver();

  Process third{hub};
  hub.Deliver();
  FakeRequest watcher = third.harness.SignedIn("root");
  third.harness.Dispatch(watcher, "AdminListenTest", "t-students");
  third.harness.Dispatch(watcher, "HelpDesk->Connect");
  EXPECT_THAT(Heard(watcher),
              ElementsAre("AdminListenData [UserAdd] alice||3||Question 3?||||False||1",
                          "HelpDesk->Data [AddUser] bob||||General||0"));
  // root, alice and bob of the others, and the watcher here.
  EXPECT_EQ(third.harness.Shared().clients.SignedIn().size(), 4u);
}

// A process that starts while the others chat is sent the channels as they stood at its start,
// and holds the chat requests it hears until then.
TEST_F(AcrossProcessesTest, AProcessThatStartsLaterHoldsTheChannelsAsTheOthersDo) {
  first.harness.Dispatch(root, "Chat->GetUserList", "Lobby");
  second.harness.Dispatch(alice, "Chat->GetUserList", "Lobby");
  Heard(root);
  Heard(alice);

  // It would wait an hour; the others' snapshot comes at once.
  Process third{hub, std::chrono::hours(1)};
  FakeRequest carol = third.harness.SignedIn("bob");
  third.harness.Dispatch(carol, "Chat->GetUserList", "lobby");
  EXPECT_THAT(Heard(carol), ElementsAre("Chat->UserList [lobby] root,root|1,alice|2,bob|3"));
  EXPECT_THAT(Heard(root), ElementsAre("Chat->AddUser [Lobby.bob.root] 3"));
  EXPECT_THAT(Heard(alice), ElementsAre("Chat->AddUser [Lobby.bob.alice] 3"));
}

}  // namespace
}  // namespace orvane::server
