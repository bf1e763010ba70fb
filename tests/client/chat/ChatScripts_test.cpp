// Chat during a test: lines that set off the test's triggers, the notice back to the channel,
// the scripts' chat actions, and the test window's chat menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <ostream>
#include <string>
#include <vector>

#include "client/chat/ChatChannelSelect.h"
#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/quiz/Quiz.h"
#include "support/client/ChatDriver.h"
#include "support/client/QuizHarness.h"
#include "support/client/TestDocumentBuilder.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::ChatDriver;
using support::QuestionRecord;
using support::TestDocument;
using support::WaitUntil;

// caption|mode|limit|previous|feedback|must answer|once only||sessions|report|randomize
const std::string kHeader = "Numbers|0|0|True|False|0|False||True|False|False";
// The single question that every test in this file opens with.
const QuestionRecord kAddition{"q1", "2 + 2?", "1", "1", {"4", "5"}};

// Builds a trigger record whose fields are separated by "|:|": its name "Chat/" plus the word, a
// description, a "Message(word)" condition and one action. For example, MessageTrigger("pause",
// "SBCaption(paused)") gives "{TRIGGER}|:|Chat/pause|:|Reacts to
// chat.|:|1,1|:|Heard;7;Message(pause)|:||:|Act;0;SBCaption(paused)|:|".
std::string MessageTrigger(const std::string& word, const std::string& action) {
  return "{TRIGGER}|:|Chat/" + word + "|:|Reacts to chat.|:|1,1|:|Heard;7;Message(" + word +
         ")|:||:|Act;0;" + action + "|:|";
}

class ChatScriptsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_quiz.Start()); }
  void TearDown() override { support::QuizHarness::CloseReports(); }

  // Opens test "T1" with kHeader, the one question and the given triggers; it is false when the
  // test did not open.
  bool OpenWith(const std::vector<std::string>& triggers) {
    return m_quiz.Open(TestDocument(kHeader, "T1", {kAddition}, triggers));
  }
  ChatChannels& Chat() { return m_quiz.SignIn().Windows().ChatForms(); }
  // A batch that was not fully dispatched fails the test here, but the test goes on with an empty
  // list so the caller's later expectations still report.
  std::vector<Prompt> Deliver(const std::vector<orvane::CommandMessage>& messages) {
    std::optional<std::vector<Prompt>> boxes = m_quiz.SignIn().Deliver(messages);
    EXPECT_TRUE(boxes.has_value()) << "the messages were not all dispatched";
    return boxes.value_or(std::vector<Prompt>{});
  }
  // Mark and SentSince bracket what the client sent, so a test compares only the lines sent after
  // its mark.
  long long Mark() { return m_quiz.SignIn().MarkSent(); }
  std::vector<std::string> SentSince(long long mark) { return m_quiz.SignIn().SentSince(mark); }
  // The test window's status panel; the SBCaption actions in these triggers write into it.
  QString Status() { return m_quiz.Window()->findChild<QLabel*>("SBPanel1")->text(); }

  support::QuizHarness m_quiz;
};

// Whether the Lobby window is open before the line arrives, and the exact notice then expected.
struct NoticeCase {
  bool windowOpen;
  std::string notice;
};

void PrintTo(const NoticeCase& row, std::ostream* out) {
  *out << (row.windowOpen ? "open" : "closed");
}

class TriggeredNoticeTest : public ChatScriptsTest,
                            public testing::WithParamInterface<NoticeCase> {};

// Bob's "please pause" meets the Message(pause) condition, so the status changes, the line itself
// is hidden and exactly one notice goes back. With no window open the notice goes as
// ChatDataSilent. The channel's open state must stay as the row set it, so the incoming line does
// not open the channel.
TEST_P(TriggeredNoticeTest, ALineThatSetsOffATriggerIsNotShownAndTheChannelHearsSo) {
  ASSERT_TRUE(OpenWith({MessageTrigger("pause", "SBCaption(paused)")}));
  if (GetParam().windowOpen) Chat().OpenChatChannel("Lobby", "ann");
  const long long mark = Mark();
  Deliver({{"ChatData", "Lobby.bob.ann", "please pause", ""}});
  EXPECT_EQ(Status(), "paused");
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{GetParam().notice});
  EXPECT_EQ(Chat().IsChannelOpen("Lobby"), GetParam().windowOpen);
  // Only the open-window row has a Lobby window whose transcript can be checked.
  if (ChatFrm* lobby = Chat().ChatForm("Lobby")) {
    EXPECT_FALSE(ChatDriver(*lobby).Lines().contains("bob> please pause"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TriggeredNoticeTest,
    testing::Values(
        NoticeCase{false, "ChatDataSilent|Lobby..|bob has triggered an event for test Numbers"},
        NoticeCase{true, "ChatData|Lobby..|bob has triggered an event for test Numbers"}));

// The notice the server echoes back contains "triggered" and would match this trigger. It shows as
// a transcript line, and the sent list must still hold only the first notice.
TEST_F(ChatScriptsTest, TheReturnedOwnNoticeSetsOffNoOtherEvenWhenItWouldMatch) {
  ASSERT_TRUE(OpenWith({MessageTrigger("triggered", "SBCaption(heard)")}));
  ChatFrm& lobby = Chat().OpenChatChannel("Lobby", "ann");
  const long long mark = Mark();
  Deliver({{"ChatData", "Lobby.bob.ann", "I triggered it", ""}});
  ASSERT_TRUE(WaitUntil([&] {
    return ChatDriver(lobby).Lines().contains("bob has triggered an event for test Numbers");
  }));
  // An empty batch waits only for the marker, giving any reaction to the echoed notice time to
  // happen before SentSince is read.
  Deliver({});
  EXPECT_EQ(SentSince(mark), std::vector<std::string>{
                                 "ChatData|Lobby..|bob has triggered an event for test Numbers"});
}

// Ann's typed line goes out with her as the sender, the trigger fires under her name, the notice
// names her, and her own line is not shown in the transcript.
TEST_F(ChatScriptsTest, TheOwnLineReachesTheScriptsUnderTheOwnName) {
  ASSERT_TRUE(OpenWith({MessageTrigger("pause", "SBCaption(paused)")}));
  ChatFrm& lobby = Chat().OpenChatChannel("Lobby", "ann");
  const long long mark = Mark();
  ChatDriver(lobby).Type("may we pause");
  ASSERT_TRUE(WaitUntil([&] { return Status() == "paused"; }));
  Deliver({});
  EXPECT_EQ(SentSince(mark), (std::vector<std::string>{
                                 "ChatData|Lobby.ann.|may we pause",
                                 "ChatData|Lobby..|ann has triggered an event for test Numbers"}));
  EXPECT_FALSE(ChatDriver(lobby).Lines().contains("ann> may we pause"));
}

TEST_F(ChatScriptsTest, ScriptsOpenWriteIntoAndCloseChannels) {
  // The mark is taken before the test opens, so the chat requests sent while the opening trigger
  // runs are counted.
  const long long mark = Mark();
  ASSERT_TRUE(OpenWith(
      {"{TRIGGER}|:|Chat/Proctor|:|Opens the proctor's channel.|:|1,1|:|Test starts;0;|:||:|"
       "Open;0;ChatOpen(Proctor)|Say;0;ChatMessage(Proctor,Exam,Welcome)|Again;0;ChatOpen(PROCTOR)|"
       ":|",
       MessageTrigger("bye", "ChatClose(Proctor)")}));
  // The first trigger fires when the test starts: it opens Proctor, writes a line as "Exam" and
  // opens "PROCTOR", which names the same channel in another letter case.
  ASSERT_TRUE(WaitUntil([&] { return Chat().IsChannelOpen("Proctor"); }));
  ChatFrm* proctor = Chat().ChatForm("Proctor");
  // The channel the script opens uses the signed-in user, ann.
  EXPECT_EQ(proctor->getMeUser(), "ann");
  EXPECT_EQ(ChatDriver(*proctor).Lines(),
            (QStringList{"ann Has entered the chat!", "Exam> Welcome"}));
  // "bye now" is a system message that meets the second trigger's Message(bye) condition, and its
  // ChatClose(Proctor) action closes the window.
  Deliver({{"SysMessage", "", "bye now", ""}});
  EXPECT_FALSE(Chat().IsChannelOpen("Proctor"));
  std::vector<std::string> chat;
  // Opening a test sends other requests too, so only chat requests are compared.
  for (const std::string& sent : SentSince(mark)) {
    if (sent.starts_with("Chat")) chat.push_back(sent);
  }
  // Writing into the window sends nothing; opening it again only brings it forward.
  EXPECT_EQ(chat, (std::vector<std::string>{"Chat->GetUserList|Proctor|",
                                            "Chat->RemoveUser|Proctor.ann|"}));
}

// The test window offers a visible chat menu, and triggering it must bring up a visible
// ChatChannelSelect window.
TEST_F(ChatScriptsTest, TheTestWindowsChatMenuOffersTheChannelChoice) {
  ASSERT_TRUE(OpenWith({}));
  auto* chat = m_quiz.Window()->findChild<QAction*>("mnuChat");
  ASSERT_TRUE(chat->isVisible());
  chat->trigger();
  bool shown = false;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<ChatChannelSelect*>(widget) != nullptr && widget->isVisible()) shown = true;
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace orvane::client
