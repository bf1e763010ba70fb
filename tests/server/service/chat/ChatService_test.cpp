/*
 * Drives the chat service over loopback with ServerHarness clients and checks the exact lines each
 * member reads. An address goes as "channel.name.reader", the name left empty for system notices,
 * and a member list as "ops holder,name|index,...". The fixture signs in alice, bob and root;
 * EveryoneInTheLobby brings them into Lobby in that order and reads every announcement, so each
 * test starts from empty queues. Other fixtures seed a user whose name holds "." and shrink the
 * chat limits through ServerConfig.
 */
#include "server/service/chat/ChatService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/security/PasswordHasher.h"
#include "server/store/SqliteStore.h"
#include "support/server/ServerHarness.h"
#include "support/server/TemporaryFolder.h"

namespace orvane::server {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ServerHarness;
using testing::TemporaryFolder;
using testing::TestClient;

// Three connected clients over loopback: alice and bob are students, root is staff.
class ChatServiceTest : public ::testing::Test {
 protected:
  // Takes a config so ChatLimitsTest can start the same server with smaller chat limits.
  explicit ChatServiceTest(ServerConfig config = {}) : harness(std::move(config)) {}

  // Asking for a channel's list is also how a client enters it: the first asker gets a list of
  // himself alone and holds ops.
  static void Enter(TestClient& client, const std::string& channel) {
    client.Post("Chat->GetUserList", channel);
  }

  // alice (ops, index 1), bob (2) and root (3) in Lobby, every announcement read.
  void EveryoneInTheLobby() {
    Enter(*alice, "Lobby");
    ASSERT_EQ(alice->NextLine(), "Chat->UserList [Lobby] alice,alice|1");
    Enter(*bob, "Lobby");
    ASSERT_EQ(bob->NextLine(), "Chat->UserList [Lobby] alice,alice|1,bob|2");
    // Each earlier member hears the newcomer's index in an AddUser addressed to himself, as
    // Lobby.bob.alice shows.
    ASSERT_EQ(alice->NextLine(), "Chat->AddUser [Lobby.bob.alice] 2");
    Enter(*root, "Lobby");
    ASSERT_EQ(root->NextLine(), "Chat->UserList [Lobby] alice,alice|1,bob|2,root|3");
    ASSERT_EQ(alice->NextLine(), "Chat->AddUser [Lobby.root.alice] 3");
    ASSERT_EQ(bob->NextLine(), "Chat->AddUser [Lobby.root.bob] 3");
  }

  // Declared before the clients, which sign in through it.
  ServerHarness harness;
  std::unique_ptr<TestClient> alice = harness.SignedIn("alice");
  std::unique_ptr<TestClient> bob = harness.SignedIn("bob");
  std::unique_ptr<TestClient> root = harness.SignedIn("root");
};

TEST_F(ChatServiceTest, MembersAreNumberedAsTheyComeAndTheFirstHoldsOps) {
  EveryoneInTheLobby();
  // Asking again, in any letter case, only brings the list again, in the asker's spelling.
  Enter(*bob, "LOBBY");
  EXPECT_EQ(bob->NextLine(), "Chat->UserList [LOBBY] alice,alice|1,bob|2,root|3");
  // Asking again adds no member, so no one else hears anything.
  EXPECT_THAT(bob->Pending(), IsEmpty());
  EXPECT_THAT(alice->Pending(), IsEmpty());
}

TEST_F(ChatServiceTest, EachMemberIsAddressedInHisOwnSpellingOfTheChannel) {
  Enter(*alice, "Lobby");
  ASSERT_EQ(alice->NextLine(), "Chat->UserList [Lobby] alice,alice|1");
  Enter(*bob, "lobby");
  EXPECT_EQ(bob->NextLine(), "Chat->UserList [lobby] alice,alice|1,bob|2");
  // alice reads her spelling, Lobby, while bob, who entered as lobby, reads his.
  EXPECT_EQ(alice->NextLine(), "Chat->AddUser [Lobby.bob.alice] 2");
  alice->Post("ChatData", "Lobby.alice.", "hi");
  EXPECT_EQ(bob->NextLine(), "ChatData [lobby.alice.bob] hi");
}

TEST_F(ChatServiceTest, LinesGoToTheOtherMembersUnderTheSendersOwnName) {
  EveryoneInTheLobby();
  // bob claims to be root; the server names the sender.
  bob->Post("ChatData", "Lobby.root.", "hello");
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby.bob.alice] hello");
  EXPECT_EQ(root->NextLine(), "ChatData [Lobby.bob.root] hello");
  // His client shows his own line as it goes out.
  EXPECT_THAT(bob->Pending(), IsEmpty());

  // A notice for a channel whose window is closed is relayed alike.
  bob->Post("ChatDataSilent", "Lobby..", "bob has triggered an event for test Quiz");
  EXPECT_EQ(alice->NextLine(),
            "ChatData [Lobby.bob.alice] bob has triggered an event for test Quiz");
}

TEST_F(ChatServiceTest, ControlCharactersOtherThanTabAreDroppedBeforeRelaying) {
  EveryoneInTheLobby();
  // The 21 characters hold NUL, BEL, CR and LF around a tab; all but the tab are dropped, so the
  // text after CR LF stays on the same line.
  bob->Post("ChatData", "Lobby.bob.", std::string("a\0b\a\tc\r\nalice> forged", 21));
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby.bob.alice] ab\tcalice> forged");
  // A line of nothing else says nothing.
  bob->Post("ChatData", "Lobby.bob.", "\r\n\a");
  EXPECT_THAT(alice->Pending(), IsEmpty());
}

TEST_F(ChatServiceTest, NoLineReachesAChannelTheSenderIsNotIn) {
  Enter(*alice, "Lobby");
  ASSERT_EQ(alice->NextLine(), "Chat->UserList [Lobby] alice,alice|1");
  // bob never entered Lobby: none of his five requests reaches alice or root, and a single notice
  // comes back to him.
  for (const char* code : {"ChatData", "ChatDataSilent", "Chat->Command"}) {
    bob->Post(code, "Lobby.alice.", "/who");
  }
  bob->Post("Chat->KickUser", "Lobby.alice.1");
  bob->Post("Chat->InviteUser", "Lobby.root.");
  // The line he typed is not lost unseen: his window hears it went nowhere.
  EXPECT_THAT(bob->Pending(),
              ElementsAre("ChatData [Lobby..bob] You are not in channel Lobby: your line was not "
                          "sent."));
  EXPECT_THAT(alice->Pending(), IsEmpty());
  EXPECT_THAT(root->Pending(), IsEmpty());
}

// How the ops holder leaves: closing his window, logging out, or losing the connection.
enum class Leaving { ClosesWindow, LogsOut, Disconnects };

class OpsHandOverTest : public ChatServiceTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(OpsHandOverTest, OpsPassToTheMemberWhoCameFirstWhenTheHolderLeaves) {
  EveryoneInTheLobby();
  switch (GetParam()) {
    case Leaving::ClosesWindow:
      alice->Post("Chat->RemoveUser", "Lobby.alice");
      EXPECT_THAT(alice->Pending(), IsEmpty());
      break;
    case Leaving::LogsOut:
      alice->Post("LogOut");
      break;
    case Leaving::Disconnects:
      // Destroying the client ends its connection without posting anything first.
      alice.reset();
      break;
  }
  // Each way out gives bob and root a removal and then a SetOps naming bob, who has the lowest
  // index left.
  for (TestClient* member : {bob.get(), root.get()}) {
    const std::string self = member == bob.get() ? "bob" : "root";
    EXPECT_EQ(member->NextLine(), "Chat->RemoveUser [Lobby.alice." + self + "]");
    EXPECT_EQ(member->NextLine(), "Chat->SetOps [Lobby.bob." + self + "]");
  }
  // bob holds ops now: he may put root out.
  bob->Post("Chat->KickUser", "Lobby.root.3");
  EXPECT_EQ(root->NextLine(), "Chat->RemoveUser [Lobby.root.root]");
}

// Runs the hand-over test once for each way of leaving.
INSTANTIATE_TEST_SUITE_P(Ways, OpsHandOverTest,
                         ::testing::Values(Leaving::ClosesWindow, Leaving::LogsOut,
                                           Leaving::Disconnects));

TEST_F(ChatServiceTest, RemovingSomeoneElseTakesOnlyTheSenderOut) {
  EveryoneInTheLobby();
  // The address names alice, yet the removals read Lobby.bob: the request takes out its sender.
  bob->Post("Chat->RemoveUser", "Lobby.alice");
  EXPECT_EQ(alice->NextLine(), "Chat->RemoveUser [Lobby.bob.alice]");
  EXPECT_EQ(root->NextLine(), "Chat->RemoveUser [Lobby.bob.root]");
  EXPECT_THAT(bob->Pending(), IsEmpty());
}

TEST_F(ChatServiceTest, OnlyTheOpsHolderKicks) {
  EveryoneInTheLobby();
  // bob lacks ops: he alone hears the refusal.
  bob->Post("Chat->KickUser", "Lobby.root.3");
  EXPECT_EQ(bob->NextLine(), "ChatData [Lobby..bob] You do not have ops permission to do that!");
  EXPECT_THAT(bob->Pending(), IsEmpty());
  EXPECT_THAT(root->Pending(), IsEmpty());

  alice->Post("Chat->KickUser", "Lobby.bob.2");
  // His own name in the removal closes his window.
  EXPECT_EQ(bob->NextLine(), "Chat->RemoveUser [Lobby.bob.bob]");
  EXPECT_EQ(root->NextLine(), "Chat->RemoveUser [Lobby.bob.root]");
  EXPECT_EQ(alice->NextLine(), "Chat->RemoveUser [Lobby.bob.alice]");
  // The window he closes sends its own removal; he is out already. A kick is no ban.
  bob->Post("Chat->RemoveUser", "Lobby.bob");
  EXPECT_THAT(bob->Pending(), IsEmpty());
  EXPECT_THAT(alice->Pending(), IsEmpty());
  Enter(*bob, "Lobby");
  // Indexes are not handed out again: bob's old 2 stays unused and he returns as 4.
  EXPECT_EQ(bob->NextLine(), "Chat->UserList [Lobby] alice,alice|1,root|3,bob|4");
  EXPECT_EQ(alice->NextLine(), "Chat->AddUser [Lobby.bob.alice] 4");

  // Kicking a name not in the channel answers the ops holder with a notice.
  alice->Post("Chat->KickUser", "Lobby.nobody.");
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby..alice] User nobody is not in this channel!");
}

TEST_F(ChatServiceTest, ABannedUserIsPutOutAndKeptOutUntilLetIn) {
  EveryoneInTheLobby();
  alice->Post("Chat->Command", "Lobby.alice.", "/ban bob");
  // The banned member gets Chat->Banned in place of a removal line; the others get the removal,
  // and alice, who banned him, a confirmation too.
  EXPECT_EQ(bob->NextLine(), "Chat->Banned [Lobby]");
  EXPECT_EQ(root->NextLine(), "Chat->RemoveUser [Lobby.bob.root]");
  EXPECT_THAT(alice->Pending(), ElementsAre("Chat->RemoveUser [Lobby.bob.alice]",
                                            "ChatData [Lobby..alice] User bob is banned from this "
                                            "channel."));
  Enter(*bob, "Lobby");
  EXPECT_THAT(bob->Pending(), ElementsAre("Chat->Banned [Lobby]"));
  // Only the ops holder bans.
  root->Post("Chat->Command", "Lobby.root.", "/ban alice");
  EXPECT_EQ(root->NextLine(), "ChatData [Lobby..root] You do not have ops permission to do that!");

  // The name matches in any letter case and the confirmation repeats it as typed.
  alice->Post("Chat->Command", "Lobby.alice.", "/unban BOB");
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby..alice] User BOB may enter this channel again.");
  Enter(*bob, "Lobby");
  EXPECT_EQ(bob->NextLine(), "Chat->UserList [Lobby] alice,alice|1,root|3,bob|4");
}

TEST_F(ChatServiceTest, AnInviteeIsAskedAndTheInviterHearsOfTheDecline) {
  Enter(*alice, "Lobby");
  ASSERT_EQ(alice->NextLine(), "Chat->UserList [Lobby] alice,alice|1");
  alice->Post("Chat->InviteUser", "Lobby.bob.");
  EXPECT_EQ(bob->NextLine(), "Chat->Invite [Lobby.alice.bob] alice");
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby..alice] User bob has been invited.");

  // A decline for an invitation no one made tells no one anything.
  root->Post("Chat->DeclineInvite", "Lobby.root", "alice");
  EXPECT_THAT(root->Pending(), IsEmpty());
  // The first decline reaches alice and uses the invitation up, so the same decline again is
  // silent.
  bob->Post("Chat->DeclineInvite", "Lobby.bob", "alice");
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby..alice] User bob has declined your invitation.");
  bob->Post("Chat->DeclineInvite", "Lobby.bob", "alice");
  EXPECT_THAT(bob->Pending(), IsEmpty());
  EXPECT_THAT(alice->Pending(), IsEmpty());

  // Only signed-in users can be invited, and /invite does what Chat->InviteUser does.
  alice->Post("Chat->InviteUser", "Lobby.carol.");
  EXPECT_EQ(alice->NextLine(), "ChatData [Lobby..alice] User carol is not signed in.");
  alice->Post("Chat->Command", "Lobby.alice.", "/invite root");
  EXPECT_EQ(root->NextLine(), "Chat->Invite [Lobby.alice.root] alice");
}

TEST_F(ChatServiceTest, StaffChannelsAreOpenedByStaffAndEnteredWhenBroughtIn) {
  // A student cannot open a Helpdesk- channel; one opened by staff turns away a student who names
  // it, and ForceInvite and SetSettings are refused to students with a plain error.
  Enter(*alice, "Helpdesk-bob");
  EXPECT_EQ(alice->NextLine(),
            "ChatData [Helpdesk-bob..alice] Only help-desk staff can open channel Helpdesk-bob.");

  Enter(*root, "Helpdesk-alice");
  EXPECT_EQ(root->NextLine(), "Chat->UserList [Helpdesk-alice] root,root|1");
  Enter(*bob, "Helpdesk-alice");
  EXPECT_EQ(bob->NextLine(),
            "ChatData [Helpdesk-alice..bob] Channel Helpdesk-alice is open by invitation only.");
  for (const char* code : {"Chat->ForceInvite", "Chat->SetSettings"}) {
    bob->Post(code, "Helpdesk-alice", "bob");
    EXPECT_EQ(bob->NextLine(), "Error->Other [] Only help-desk staff may do that.");
  }

  // ForceInvite makes alice member 2 without her asking; the AddUser she reads names her as both
  // member and reader.
  root->Post("Chat->ForceInvite", "Helpdesk-alice", "alice");
  root->Post("Chat->SetSettings", "Helpdesk-alice", "0");
  // Her own name as the recipient opens her window, which asks for the list.
  EXPECT_EQ(alice->NextLine(), "Chat->AddUser [Helpdesk-alice.alice.alice] 2");
  EXPECT_EQ(root->NextLine(), "Chat->AddUser [Helpdesk-alice.alice.root] 2");
  Enter(*alice, "Helpdesk-alice");
  EXPECT_EQ(alice->NextLine(), "Chat->UserList [Helpdesk-alice] root,root|1,alice|2");
  alice->Post("ChatData", "Helpdesk-alice.alice.", "My pen ran dry");
  EXPECT_EQ(root->NextLine(), "ChatData [Helpdesk-alice.alice.root] My pen ran dry");

  // /list does not show channels closed to the public.
  Enter(*bob, "Lobby");
  ASSERT_EQ(bob->NextLine(), "Chat->UserList [Lobby] bob,bob|1");
  bob->Post("Chat->Command", "Lobby.bob.", "/list");
  // Helpdesk-alice is left out and Lobby shows its member count.
  EXPECT_EQ(bob->NextLine(), "ChatData [Lobby..bob] Channels: Lobby (1)");
}

TEST_F(ChatServiceTest, AStudentBroughtIntoAStaffChannelInvitesNoOneElse) {
  // Helpdesk- and Private- channels behave alike here.
  for (const std::string channel : {"Helpdesk-alice", "Private-alice"}) {
    Enter(*root, channel);
    ASSERT_EQ(root->NextLine(), "Chat->UserList [" + channel + "] root,root|1");
    root->Post("Chat->ForceInvite", channel, "alice");
    ASSERT_EQ(alice->NextLine(), "Chat->AddUser [" + channel + ".alice.alice] 2");
    ASSERT_EQ(root->NextLine(), "Chat->AddUser [" + channel + ".alice.root] 2");

    const std::string refusal = "ChatData [" + channel + "..alice] Only help-desk staff may " +
                                "invite anyone into channel " + channel + ".";
    alice->Post("Chat->InviteUser", channel + ".bob.");
    EXPECT_EQ(alice->NextLine(), refusal);
    alice->Post("Chat->Command", channel + ".alice.", "/invite bob");
    EXPECT_EQ(alice->NextLine(), refusal);
    // Uninvited, bob cannot name his way in either.
    Enter(*bob, channel);
    EXPECT_EQ(bob->NextLine(), "ChatData [" + channel + "..bob] Channel " + channel +
                                   " is open by invitation only.");
    EXPECT_THAT(bob->Pending(), IsEmpty());

    // Staff still invite.
    root->Post("Chat->InviteUser", channel + ".bob.");
    EXPECT_EQ(bob->NextLine(), "Chat->Invite [" + channel + ".root.bob] root");
    EXPECT_EQ(root->NextLine(), "ChatData [" + channel + "..root] User bob has been invited.");
    // root leaves first, so alice, the only member left, reads his removal and then ops passing to
    // her.
    root->Post("Chat->RemoveUser", channel + ".root");
    alice->Post("Chat->RemoveUser", channel + ".alice");
    EXPECT_EQ(alice->NextLine(), "Chat->RemoveUser [" + channel + ".root.alice]");
    EXPECT_THAT(alice->NextLine(), ::testing::StartsWith("Chat->SetOps"));
  }
}

TEST_F(ChatServiceTest, ServerCommandsAnswerWithSystemLines) {
  EveryoneInTheLobby();
  struct Row {
    const char* line;
    std::vector<std::string> answers;
  };
  // Each line is posted as bob's and all he then reads must match the row; an empty list means the
  // server answers nothing.
  const std::vector<Row> rows = {
      {"/who", {"ChatData [Lobby..bob] In Lobby: alice (ops), bob, root"}},
      {"  /WHO  ", {"ChatData [Lobby..bob] In Lobby: alice (ops), bob, root"}},
      {"/list", {"ChatData [Lobby..bob] Channels: Lobby (3)"}},
      {"/help",
       {"ChatData [Lobby..bob] Commands: /who, /list, /join <channel>, /invite <user>, and for "
        "the holder of ops /kick <user>, /ban <user>, /unban <user>, /ops <user>."}},
      // The client carries these out itself and passes them on as well.
      {"/join Lobby", {}},
      {"/kick2 root", {}},
      {"/invite2 root", {}},
      {"/dance", {"ChatData [Lobby..bob] Unknown command /dance. Type /help for the commands."}},
      {"/kick root", {"ChatData [Lobby..bob] You do not have ops permission to do that!"}},
  };
  for (const Row& row : rows) {
    bob->Post("Chat->Command", "Lobby.bob.", row.line);
    EXPECT_EQ(bob->Pending(), row.answers) << row.line;
  }
}

TEST_F(ChatServiceTest, TheOpsHolderHandsOpsOnAndKicksTheSelectedMember) {
  EveryoneInTheLobby();
  // Without a name, /kick puts out the member selected in the list.
  alice->Post("Chat->Command", "Lobby.alice.root", "/kick");
  EXPECT_EQ(root->NextLine(), "Chat->RemoveUser [Lobby.root.root]");
  EXPECT_EQ(bob->NextLine(), "Chat->RemoveUser [Lobby.root.bob]");
  alice->Post("Chat->Command", "Lobby.alice.", "/ops bob");
  // Handing ops on reaches every member, alice included, as a SetOps naming bob.
  EXPECT_THAT(alice->Pending(),
              ElementsAre("Chat->RemoveUser [Lobby.root.alice]", "Chat->SetOps [Lobby.bob.alice]"));
  EXPECT_EQ(bob->NextLine(), "Chat->SetOps [Lobby.bob.bob]");
}

TEST_F(ChatServiceTest, NamesThatCannotBeAddressedAreRefused) {
  // An empty name, or one holding ".", "," or "|", is refused with an error, since those
  // characters split addresses and member lists.
  for (const char* channel : {"", "a.b", "a,b", "a|b"}) {
    Enter(*alice, channel);
    EXPECT_THAT(alice->NextLine(), ::testing::StartsWith("Error->Other []")) << channel;
  }
  // A 65-character name is refused as well.
  Enter(*alice, std::string(65, 'x'));
  EXPECT_THAT(alice->NextLine(), ::testing::StartsWith("Error->Other []"));
}

/// A user whose name holds ".", which user names may and chat addresses split at.
class DottedNameChatTest : public ::testing::Test {
 protected:
  // Seeds the database as the harness does, plus j.doe with the harness password hashed, so the
  // harness can sign him in.
  static std::string DatabaseWithDottedUser(const TemporaryFolder& folder) {
    const std::string database = folder.File("server.db");
    SqliteStore store(database);
    ServerHarness::Seed(store);
    store.AddUser({"j.doe", "", "Students", *PasswordHasher::Hash(ServerHarness::kPassword)});
    return database;
  }

  TemporaryFolder folder;
  ServerHarness harness{ServerConfig{}, DatabaseWithDottedUser(folder)};
  std::unique_ptr<TestClient> student = harness.SignedIn("j.doe");
  std::unique_ptr<TestClient> root = harness.SignedIn("root");
};

TEST_F(DottedNameChatTest, StaffHelpHimInAChannelThatCarriesHisNameWithSlashes) {
  // j.doe asks for help and staff take him off the help desk's list, each step checked by the line
  // it sends.
  student->Post("HelpDesk");
  ASSERT_THAT(student->Pending(), IsEmpty());
  root->Post("HelpDesk->Connect");
  ASSERT_THAT(root->NextLine(), ::testing::StartsWith("HelpDesk->Data [AddUser] j.doe||"));
  root->Post("HelpDesk->Answer", "j.doe");
  ASSERT_THAT(root->NextLine(), ::testing::StartsWith("HelpDesk->Data [RemoveUser] j.doe||"));

  // The manager's steps: enter the channel, bring him in, close it to others.
  root->Post("Chat->GetUserList", "Helpdesk-j/doe");
  EXPECT_EQ(root->NextLine(), "Chat->UserList [Helpdesk-j/doe] root,root|1");
  root->Post("Chat->ForceInvite", "Helpdesk-j/doe", "j.doe");
  root->Post("Chat->SetSettings", "Helpdesk-j/doe", "0");
  // Every name in an address travels with "/" for ".", so his own name opens his window.
  EXPECT_EQ(student->NextLine(), "Chat->AddUser [Helpdesk-j/doe.j/doe.j/doe] 2");
  EXPECT_EQ(root->NextLine(), "Chat->AddUser [Helpdesk-j/doe.j/doe.root] 2");
  EXPECT_THAT(root->Pending(), IsEmpty());

  student->Post("Chat->GetUserList", "Helpdesk-j/doe");
  // The member list keeps the "." in his name; only addresses carry it as "/".
  EXPECT_EQ(student->NextLine(), "Chat->UserList [Helpdesk-j/doe] root,root|1,j.doe|2");
  student->Post("ChatData", "Helpdesk-j/doe.j/doe.", "My pen ran dry");
  EXPECT_EQ(root->NextLine(), "ChatData [Helpdesk-j/doe.j/doe.root] My pen ran dry");
  root->Post("ChatData", "Helpdesk-j/doe.root.", "Here is another");
  // root's line reaches him addressed to j/doe.
  EXPECT_EQ(student->NextLine(), "ChatData [Helpdesk-j/doe.root.j/doe] Here is another");

  // The ops holder names him as his list shows him, the address carrying the "." as "/".
  root->Post("Chat->KickUser", "Helpdesk-j/doe.j/doe.2");
  EXPECT_EQ(student->NextLine(), "Chat->RemoveUser [Helpdesk-j/doe.j/doe.j/doe]");
}

// Lines of at most 5 characters, 2 channels per client and 2 members per channel.
ServerConfig SmallChat() {
  ServerConfig config;
  config.chat.maxLineLength = 5;
  config.chat.maxChannelsPerClient = 2;
  config.chat.maxMembersPerChannel = 2;
  return config;
}

class ChatLimitsTest : public ChatServiceTest {
 protected:
  ChatLimitsTest() : ChatServiceTest(SmallChat()) {}
};

TEST_F(ChatLimitsTest, ChannelsMembersAndLinesStayWithinTheLimits) {
  Enter(*alice, "One");
  ASSERT_EQ(alice->NextLine(), "Chat->UserList [One] alice,alice|1");
  Enter(*alice, "Two");
  ASSERT_EQ(alice->NextLine(), "Chat->UserList [Two] alice,alice|1");
  Enter(*alice, "Three");
  EXPECT_EQ(alice->NextLine(), "ChatData [Three..alice] You may be in at most 2 channels at once.");

  Enter(*bob, "One");
  ASSERT_EQ(bob->NextLine(), "Chat->UserList [One] alice,alice|1,bob|2");
  ASSERT_EQ(alice->NextLine(), "Chat->AddUser [One.bob.alice] 2");
  Enter(*root, "One");
  // A third member is refused once two are in.
  EXPECT_EQ(root->NextLine(), "ChatData [One..root] Channel One is full.");

  // Six characters is one too many: only the sender is told, and no one else reads the line.
  bob->Post("ChatData", "One.bob.", "123456");
  EXPECT_EQ(bob->NextLine(),
            "ChatData [One..bob] Your line was not sent: a line may have at most 5 characters.");
  bob->Post("ChatData", "One.bob.", "12345");
  EXPECT_EQ(alice->NextLine(), "ChatData [One.bob.alice] 12345");

  // Leaving makes room again.
  alice->Post("Chat->RemoveUser", "Two.alice");
  Enter(*alice, "Three");
  EXPECT_EQ(alice->NextLine(), "Chat->UserList [Three] alice,alice|1");
}

}  // namespace
}  // namespace orvane::server
