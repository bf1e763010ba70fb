// The chat windows against a scripted server: what a window shows of the channel, what it sends
// for a line or a command, and the server's chat messages as the dispatcher hands them on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <ostream>
#include <string>
#include <vector>

#include "client/chat/ChatChannelSelect.h"
#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/signin/TestList.h"
#include "support/client/ChatDriver.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::ChatDriver;
using support::WaitUntil;

/// "ann" signed in, in front of a scripted server.
class ChatWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    // Signs in as ann with a single test listed.
    ASSERT_TRUE(m_harness.LogInWith("0", "T1|Algebra"));
  }

  // The registry of open chat windows, looked up by channel name.
  ChatChannels& Chat() { return m_harness.Windows().ChatForms(); }
  /// Opens Lobby as ann and hands it the server's list: ann holds ops, bob and carol are in.
  ChatFrm& OpenLobby() {
    ChatFrm& window = Chat().OpenChatChannel("Lobby", "ann");
    // The list's first field names the ops holder, followed by "name|number" entries separated by
    // commas.
    Deliver({{"Chat->UserList", "Lobby", "ann,ann|1,bob|2,carol|3", ""}});
    return window;
  }
  // A batch that was not fully dispatched fails the test here, but the test continues with no
  // boxes so the caller's later checks still run.
  std::vector<Prompt> Deliver(const std::vector<orvane::CommandMessage>& messages) {
    std::optional<std::vector<Prompt>> boxes = m_harness.Deliver(messages);
    EXPECT_TRUE(boxes.has_value()) << "the messages were not all dispatched";
    return boxes.value_or(std::vector<Prompt>{});
  }
  // Mark and SentSince bracket what the client sent, so each test sees only its own requests.
  long long Mark() { return m_harness.MarkSent(); }
  std::vector<std::string> SentSince(long long mark) { return m_harness.SentSince(mark); }

  support::SignInHarness m_harness;
};

// Before any reply, the window already shows ann's entry line and her name in the member list. It
// sends exactly one GetUserList for the channel.
TEST_F(ChatWindowTest, OpeningPutsOneLineBeforeTheServerAnswersAndAsksForTheMembers) {
  const long long mark = Mark();
  ChatFrm& window = Chat().OpenChatChannel("Lobby", "ann");
  EXPECT_EQ(ChatDriver(window).Lines(), QStringList{"ann Has entered the chat!"});
  EXPECT_EQ(ChatDriver(window).Members(), QStringList{"ann"});
  EXPECT_EQ(window.windowTitle(), "Chat - Lobby");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{"Chat->GetUserList|Lobby|"});
}

// The list leaves ann out, so her row is dropped without a leave line, and the ops holder is shown
// bold and in OpsHolder. SetOps takes its new holder from the middle field of
// "channel.user.target".
TEST_F(ChatWindowTest, TheServersListReplacesTheRowsSilentlyAndShowsWhoHoldsOps) {
  ChatFrm& window = Chat().OpenChatChannel("Lobby", "ann");
  Deliver({{"Chat->UserList", "Lobby", "bob,bob|2,carol|3", ""}});
  const ChatDriver chat(window);
  EXPECT_EQ(chat.Members(), (QStringList{"bob", "carol"}));
  EXPECT_EQ(chat.Lines(), QStringList{"ann Has entered the chat!"});
  EXPECT_EQ(chat.BoldMember(), "bob");
  EXPECT_EQ(window.findChild<QLabel*>("OpsHolder")->text(), "Ops: bob");
  Deliver({{"Chat->SetOps", "Lobby.carol.ann", "", ""}});
  EXPECT_EQ(chat.BoldMember(), "carol");
  EXPECT_EQ(window.UserWithOps(), "carol");
}

// Bob is already listed, so his AddUser only updates his number, to 9, and adds no line. Zed is
// not listed, so his removal adds no line; only dave's arrival and carol's departure are
// announced.
TEST_F(ChatWindowTest, MembersComingAndGoingAreAnnouncedOnlyWhenTheListChanges) {
  ChatFrm& window = OpenLobby();
  // A message without data may overtake one with data, so the arrivals go first.
  Deliver(
      {{"Chat->AddUser", "Lobby.bob.ann", "9", ""}, {"Chat->AddUser", "Lobby.dave.ann", "4", ""}});
  Deliver({{"Chat->RemoveUser", "Lobby.zed.ann", "", ""},
           {"Chat->RemoveUser", "Lobby.carol.ann", "", ""}});
  EXPECT_EQ(ChatDriver(window).Lines(),
            (QStringList{"ann Has entered the chat!", "dave Has entered the chat!",
                         "carol Has left the chat!"}));
  EXPECT_EQ(window.UserIndex("bob"), "9");
  EXPECT_EQ(ChatDriver(window).Members(), (QStringList{"ann", "bob", "dave"}));
}

// A typed line goes out as "channel.sender.target" with an empty target. The entry is cleared and
// keeps focus, and the line is shown only when the server echoes it back. The empty Deliver lets
// any second copy arrive before the count is checked.
TEST_F(ChatWindowTest, TheOwnLineShowsOnceWhenItComesBackAndTheEntryKeepsTheKeyboard) {
  ChatFrm& window = OpenLobby();
  const long long mark = Mark();
  ChatDriver(window).Type("hello all");
  EXPECT_EQ(ChatDriver(window).Entry(), "");
  EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit*>("Message"));
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{"ChatData|Lobby.ann.|hello all"});
  ASSERT_TRUE(WaitUntil([&] { return ChatDriver(window).Lines().contains("ann> hello all"); }));
  Deliver({});
  EXPECT_EQ(ChatDriver(window).Lines().count("ann> hello all"), 1);
}

// A hundred and twenty lines overflow the transcript, so the scroll bar has a range and must sit
// at its end.
TEST_F(ChatWindowTest, TheTranscriptFollowsTheNewestLine) {
  ChatFrm& window = OpenLobby();
  std::vector<orvane::CommandMessage> lines;
  for (int line = 0; line < 120; ++line) {
    lines.push_back({"ChatData", "Lobby.bob.ann", "line " + std::to_string(line), ""});
  }
  Deliver(lines);
  const QScrollBar* bar = window.findChild<QPlainTextEdit*>("ChatArea")->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

// A typed chat line and its expected outcome: the gtest name, the line, the ops holder, the member
// selected first (empty for none), the requests sent, the transcript's last line and the members
// afterwards.
struct CommandCase {
  const char* name;
  QString line;
  /// Who holds ops in Lobby, where ann, bob (2) and carol (3) are listed.
  std::string ops;
  QString selected;
  std::vector<std::string> sent;
  QString lastLine;
  QStringList members;
};

void PrintTo(const CommandCase& row, std::ostream* out) {
  *out << row.line.toStdString();
}

class ChatCommandTest : public ChatWindowTest, public testing::WithParamInterface<CommandCase> {};

// The SetOps runs first so each row decides who holds ops before the line is typed.
TEST_P(ChatCommandTest, CarriesOutTheCommandAndNeverSendsItAsChat) {
  const CommandCase& row = GetParam();
  ChatFrm& window = OpenLobby();
  Deliver({{"Chat->SetOps", "Lobby." + row.ops + ".ann", "", ""}});
  if (!row.selected.isEmpty()) {
    ASSERT_TRUE(ChatDriver(window).Select(row.selected));
  }
  const long long mark = Mark();
  ChatDriver(window).Type(row.line);
  EXPECT_EQ(SentSince(mark), row.sent);
  EXPECT_EQ(ChatDriver(window).Entry(), "");
  EXPECT_EQ(ChatDriver(window).Lines().last(), row.lastLine);
  EXPECT_EQ(ChatDriver(window).Members(), row.members);
}

// Lobby's members as OpenLobby leaves them.
const QStringList kEveryone{"ann", "bob", "carol"};

// Rows where the transcript's last line is still ann's entry line show no local notice. Kicks go
// out with the kicked member's number taken from the list (bob is 2, carol is 3), and a selected
// member becomes the target of the forwarded command. The last argument names each test after its
// row.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatCommandTest,
    testing::Values(
        CommandCase{"InviteOfAListedMember",
                    "/invite2 carol",
                    "ann",
                    "",
                    {},
                    "User carol is already in this channel!",
                    kEveryone},
        CommandCase{"InviteOfSomeoneElse",
                    "/invite2 dave",
                    "ann",
                    "",
                    {"Chat->InviteUser|Lobby.dave.|", "Chat->Command|Lobby.ann.|/invite2 dave"},
                    "ann Has entered the chat!",
                    kEveryone},
        CommandCase{"KickWithoutOps",
                    "/kick2 carol",
                    "bob",
                    "",
                    {"Chat->Command|Lobby.ann.|/kick2 carol"},
                    "You do not have ops permission to do that!",
                    kEveryone},
        CommandCase{"KickByTheOpsHolder",
                    "/kick2 bob",
                    "ann",
                    "",
                    {"Chat->KickUser|Lobby.bob.2|", "Chat->Command|Lobby.ann.|/kick2 bob"},
                    "bob Has left the chat!",
                    {"ann", "carol"}},
        CommandCase{"KickOfTheSelectedMember",
                    "/kick2",
                    "ann",
                    "carol",
                    {"Chat->KickUser|Lobby.carol.3|", "Chat->Command|Lobby.ann.carol|/kick2"},
                    "carol Has left the chat!",
                    {"ann", "bob"}},
        // No one named and no one selected: nothing goes out, and the window says what is
        // missing.
        CommandCase{"KickOfNoOne",
                    "/kick2",
                    "ann",
                    "",
                    {},
                    "Select the member to kick, or name him: /kick2 <username>",
                    kEveryone},
        CommandCase{"ServerCommand",
                    "/who",
                    "ann",
                    "bob",
                    {"Chat->Command|Lobby.ann.bob|/who"},
                    "ann Has entered the chat!",
                    kEveryone}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// "/join" opens Games locally, which sends its GetUserList, and also forwards the command. Joining
// again as "GAMES" returns the same window, and only the command is sent.
TEST_F(ChatWindowTest, JoinOpensTheChannelAndAlsoGoesToTheServer) {
  ChatFrm& window = OpenLobby();
  const long long mark = Mark();
  ChatDriver(window).Type("/join Games");
  ChatFrm* games = Chat().ChatForm("Games");
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->getMeUser(), "ann");
  EXPECT_EQ(SentSince(mark), (std::vector<std::string>{"Chat->GetUserList|Games|",
                                                       "Chat->Command|Lobby.ann.|/join Games"}));
  // Joining an open channel, in any letter case, only brings it forward.
  const long long again = Mark();
  ChatDriver(window).Type("/join GAMES");
  EXPECT_EQ(Chat().ChatForm("Games"), games);
  EXPECT_EQ(SentSince(again), std::vector<std::string>{"Chat->Command|Lobby.ann.|/join GAMES"});
}

// A removal of ann herself from Lobby shows one box, closes the window and sends a single
// RemoveUser.
TEST_F(ChatWindowTest, AKickOfTheOwnUserClosesTheChannelForGood) {
  OpenLobby();
  const long long mark = Mark();
  const std::vector<Prompt> boxes = Deliver({{"Chat->RemoveUser", "Lobby.ann.ann", "", ""}});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "You have been Kicked from Lobby");
  EXPECT_EQ(Chat().ChatForm("Lobby"), nullptr);
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{"Chat->RemoveUser|Lobby.ann|"});
  // The own leave has come back through the dispatcher by now; it opened nothing again.
  Deliver({});
  EXPECT_EQ(Chat().ChatForm("Lobby"), nullptr);
}

// Names that contain a dot are written with "/" in place of "." in addresses. The window's own
// user reads back as "j.doe", outgoing lines use the slash form, and the transcript shows the
// dotted name.
TEST_F(ChatWindowTest, AUserWhoseNameHoldsADotIsAddressedWithSlashes) {
  // Staff bring j.doe into his help-desk channel: his own name, "." written as "/", opens it.
  Deliver({{"Chat->AddUser", "Helpdesk-j/doe.j/doe.j/doe", "2", ""}});
  ChatFrm* window = Chat().ChatForm("Helpdesk-j/doe");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getMeUser(), "j.doe");
  Deliver({{"Chat->UserList", "Helpdesk-j/doe", "root,root|1,j.doe|2", ""}});
  EXPECT_EQ(ChatDriver(*window).Members(), (QStringList{"root", "j.doe"}));

  long long mark = Mark();
  ChatDriver(*window).Type("My pen ran dry");
  EXPECT_EQ(SentSince(mark),
            std::vector<std::string>{"ChatData|Helpdesk-j/doe.j/doe.|My pen ran dry"});
  ASSERT_TRUE(
      WaitUntil([&] { return ChatDriver(*window).Lines().contains("j.doe> My pen ran dry"); }));

  // Put out, he knows it is him.
  mark = Mark();
  const std::vector<Prompt> boxes =
      Deliver({{"Chat->RemoveUser", "Helpdesk-j/doe.j/doe.j/doe", "", ""}});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "You have been Kicked from Helpdesk-j/doe");
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{"Chat->RemoveUser|Helpdesk-j/doe.j/doe|"});
}

// Until the list has arrived, a line with an empty sender is read as a refusal: its text is shown
// in a box, the window closes and one RemoveUser is sent. Once the list is in, the same kind of
// line is a plain transcript line and shows no box. An AddUser of the user's own name also counts
// as being in.
TEST_F(ChatWindowTest, AnEntryTheServerRefusesClosesTheWindowWithItsReason) {
  Chat().OpenChatChannel("Staff", "ann");
  const long long mark = Mark();
  // The server answers the request for the list with a notice instead of the list.
  const std::vector<Prompt> boxes =
      Deliver({{"ChatData", "Staff..ann", "Channel Staff is open by invitation only.", ""}});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Channel Staff is open by invitation only.");
  EXPECT_FALSE(Chat().IsChannelOpen("Staff"));
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{"Chat->RemoveUser|Staff.ann|"});

  // Once the user is in, the server's notices are transcript lines.
  ChatFrm& lobby = OpenLobby();
  EXPECT_TRUE(Deliver({{"ChatData", "Lobby..ann", "User dave is not signed in.", ""}}).empty());
  EXPECT_TRUE(ChatDriver(lobby).Lines().contains("User dave is not signed in."));
  // A user brought in by staff is in from his own name's arrival.
  Deliver({{"Chat->AddUser", "Helpdesk-ann.ann.ann", "2", ""},
           {"ChatData", "Helpdesk-ann..ann", "A proctor is coming.", ""}});
  ASSERT_TRUE(Chat().IsChannelOpen("Helpdesk-ann"));
}

// Closing the window sends one RemoveUser; the empty batch lets any echo arrive, and the channel
// must stay closed.
TEST_F(ChatWindowTest, ClosingTheWindowLeavesTheChannelOnce) {
  ChatFrm& window = OpenLobby();
  const long long mark = Mark();
  window.close();
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{"Chat->RemoveUser|Lobby.ann|"});
  Deliver({});
  EXPECT_FALSE(Chat().IsChannelOpen("Lobby"));
}

// A ban shows a Critical box naming the channel and removes the window.
TEST_F(ChatWindowTest, ABanIsSaidAndClosesTheChannel) {
  OpenLobby();
  const std::vector<Prompt> boxes = Deliver({{"Chat->Banned", "Lobby", "", ""}});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Prompt{"Orvane", "You are banned from channel Lobby", PromptButtons::Ok,
                              PromptIcon::Critical}));
  EXPECT_EQ(Chat().ChatForm("Lobby"), nullptr);
}

// The answer given to the invitation box, whether the channel opens, and the requests then sent.
struct InvitationCase {
  PromptAnswer answer;
  bool joins;
  std::vector<std::string> sent;
};

void PrintTo(const InvitationCase& row, std::ostream* out) {
  *out << static_cast<int>(row.answer);
}

class InvitationTest : public ChatWindowTest, public testing::WithParamInterface<InvitationCase> {};

// QueueAnswer supplies the answer for the next box. Yes opens Games, which sends its GetUserList;
// No and Cancel both decline, with the inviter's name as the data.
TEST_P(InvitationTest, AsksAndJoinsOrDeclinesWithTheInvitersName) {
  m_harness.Prompts().QueueAnswer(GetParam().answer);
  const long long mark = Mark();
  const std::vector<Prompt> boxes = Deliver({{"Chat->Invite", "Games.bob.ann", "bob", ""}});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "User bob has invited you to to chat channel Games. Would you like to join this "
            "channel?");
  EXPECT_EQ(boxes[0].buttons, PromptButtons::YesNoCancel);
  EXPECT_EQ(Chat().IsChannelOpen("Games"), GetParam().joins);
  EXPECT_EQ(SentSince(mark), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, InvitationTest,
    testing::Values(InvitationCase{PromptAnswer::Yes, true, {"Chat->GetUserList|Games|"}},
                    InvitationCase{PromptAnswer::No, false, {"Chat->DeclineInvite|Games.ann|bob"}},
                    InvitationCase{
                        PromptAnswer::Cancel, false, {"Chat->DeclineInvite|Games.ann|bob"}}));

// A line with an empty sender is shown without a "name>" prefix. An empty line for an unopened
// channel opens nothing, while a non-empty line opens its channel as ann, after her entry line.
TEST_F(ChatWindowTest, LinesOpenTheirChannelUnlessEmptyAndSystemLinesHaveNoSender) {
  ChatFrm& lobby = OpenLobby();
  Deliver({{"ChatData", "Lobby..ann", "The exam ends at noon", ""},
           {"ChatData", "Quiet.bob.ann", "", ""},
           {"ChatData", "Games.bob.ann", "anyone?", ""}});
  EXPECT_EQ(ChatDriver(lobby).Lines().last(), "The exam ends at noon");
  EXPECT_FALSE(Chat().IsChannelOpen("Quiet"));
  ChatFrm* games = Chat().ChatForm("Games");
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->getMeUser(), "ann");
  EXPECT_EQ(ChatDriver(*games).Lines(), (QStringList{"ann Has entered the chat!", "bob> anyone?"}));
}

// AddUser, OpenChatChannel, IsChannelOpen and CloseChatChannel all treat a channel name without
// regard to letter case.
TEST_F(ChatWindowTest, NamesDifferingOnlyInLetterCaseAreOneChannel) {
  ChatFrm& lobby = OpenLobby();
  Deliver({{"Chat->AddUser", "LOBBY.dave.ann", "4", ""}});
  EXPECT_TRUE(ChatDriver(lobby).Members().contains("dave"));
  EXPECT_EQ(&Chat().OpenChatChannel("lobby", "ann"), &lobby);
  EXPECT_TRUE(Chat().IsChannelOpen("LoBbY"));
  Chat().CloseChatChannel("LOBBY");
  EXPECT_FALSE(Chat().IsChannelOpen("Lobby"));
}

// The empty list clears Lobby's rows. None of the other malformed messages adds a row back or
// opens a window, as the count of visible chat windows below confirms.
TEST_F(ChatWindowTest, MalformedChatMessagesAreDroppedOrReadSafely) {
  ChatFrm& lobby = OpenLobby();
  Deliver({{"Chat->UserList", "Lobby", "", ""},
           {"Chat->UserList", "Lobby.bob", "bob,bob|2", ""},
           {"Chat->AddUser", ".bob.ann", "2", ""},
           {"Chat->SetOps", "a,b.bob.ann", "", ""},
           {"ChatData", "..ann", "nowhere", ""},
           {"Chat->Invite", "", "bob", ""}});
  EXPECT_TRUE(ChatDriver(lobby).Members().isEmpty());
  // The first field "x" only names the ops holder. Bob has no number but is still listed, and
  // carol is listed once with her later number, 4.
  Deliver({{"Chat->UserList", "Lobby", "x,bob,carol|3,carol|4", ""}});
  EXPECT_EQ(ChatDriver(lobby).Members(), (QStringList{"bob", "carol"}));
  EXPECT_EQ(lobby.UserIndex("carol"), "4");
  // The number must match as a whole, so "4.5" does not count as carol's 4.
  EXPECT_FALSE(lobby.UserInChat("4.5"));
  EXPECT_TRUE(lobby.UserInChat("4"));
  int chatWindows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<ChatFrm*>(widget) != nullptr && widget->isVisible()) ++chatWindows;
  }
  EXPECT_EQ(chatWindows, 1);
}

TEST_F(ChatWindowTest, ALostConnectionClosesEveryChatWindow) {
  OpenLobby();
  Chat().OpenChatChannel("Games", "ann");
  // Losing the connection must close every chat window, not only the one opened first.
  m_harness.Server().DropConnections();
  ASSERT_TRUE(WaitUntil([&] { return !Chat().IsChannelOpen("Lobby"); }));
  EXPECT_FALSE(Chat().IsChannelOpen("Games"));
}

// Logging out sends exactly two lines, with the chat leave going out before the LogOut.
TEST_F(ChatWindowTest, LoggingOutClosesTheChatWindowsBeforeTheLogout) {
  OpenLobby();
  const long long mark = Mark();
  m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuLogOut")->trigger();
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  EXPECT_FALSE(Chat().IsChannelOpen("Lobby"));
  const std::vector<std::string> sent = SentSince(mark);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "Chat->RemoveUser|Lobby.ann|");
  EXPECT_EQ(sent[1], "LogOut|ann|");
}

TEST_F(ChatWindowTest, TheTestListsChatMenuEntersANamedChannel) {
  m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuChat")->trigger();
  QPointer<QWidget> select;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<ChatChannelSelect*>(widget) != nullptr && widget->isVisible()) select = widget;
  }
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->windowTitle(), "Chat Channel");
  auto* channel = select->findChild<QLineEdit*>("Channel");
  // A name the server could not address is refused at once, and the window stays for a better.
  channel->setText("a.b");
  select->findChild<QPushButton*>("EnterChat")->click();
  EXPECT_TRUE(
      m_harness.Showed("A channel name may have up to 64 characters and no '.', ',' or '|'."));
  EXPECT_TRUE(select->isVisible());
  EXPECT_FALSE(Chat().IsChannelOpen("a.b"));
  channel->setText("Games");
  select->findChild<QPushButton*>("EnterChat")->click();
  EXPECT_TRUE(Chat().IsChannelOpen("Games"));
  EXPECT_EQ(Chat().ChatForm("Games")->getMeUser(), "ann");
  // After a valid name the selector is either destroyed, which nulls the QPointer, or hidden.
  EXPECT_TRUE(select.isNull() || !select->isVisible());
}

}  // namespace
}  // namespace orvane::client
