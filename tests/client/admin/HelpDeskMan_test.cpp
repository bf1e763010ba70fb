// The help-desk manager against a scripted server: its subscription, the rows the queue feed
// reports, the local count of the waiting times, and answering a user in his channel.
#include "client/admin/HelpDeskMan.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/signin/TestList.h"
#include "support/client/ChatDriver.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

/// "ann" signed in with the administration flag and the help-desk manager opened from the
/// test list.
class HelpDeskManTest : public testing::Test {
 protected:
  // The mark is taken after sign-in but before the menu item fires, so the first Sent() in a test
  // starts with what opening the manager sends.
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|Algebra"));
    m_mark = m_harness.MarkSent();
    m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuHelpdeskMan")->trigger();
    m_window = m_harness.Windows().HelpDeskWindow();
    ASSERT_NE(m_window, nullptr);
  }

  // A queue report arrives as one "HelpDesk->Data" message: the parameter names the kind (AddUser,
  // Refresh, RemoveUser) and the data is the "||"-separated record. The ASSERT ends only this
  // helper, not the calling test.
  void Feed(const std::string& kind, const std::string& record) {
    ASSERT_TRUE(m_harness.Deliver({{"HelpDesk->Data", kind, record, ""}}));
  }
  // The list is looked up by object name on every call, so renaming the tree in the window breaks
  // every helper here.
  QTreeWidget* List() const { return m_window->findChild<QTreeWidget*>("HelpdeskQue"); }
  /// Each row as "UserID|User|Que|Time in Que", top to bottom.
  std::vector<std::string> Rows() const {
    // Joining the four cells with "|" lets a whole list, in its on-screen order, be compared with
    // one vector literal.
    std::vector<std::string> rows;
    for (int index = 0; index < List()->topLevelItemCount(); ++index) {
      const QTreeWidgetItem* row = List()->topLevelItem(index);
      rows.push_back((row->text(0) + "|" + row->text(1) + "|" + row->text(2) + "|" + row->text(3))
                         .toStdString());
    }
    return rows;
  }
  void Select(const QString& user) {
    // findItems matches column 0 exactly; value(0) yields nullptr when no row matches, which
    // clears the current item instead of failing.
    List()->setCurrentItem(List()->findItems(user, Qt::MatchExactly, 0).value(0));
  }
  // Only messages sent after m_mark are returned, so traffic from sign-in and from earlier steps
  // does not disturb a test's expectations.
  std::vector<std::string> Sent() { return m_harness.SentSince(m_mark); }
  void MarkNow() { m_mark = m_harness.MarkSent(); }

  support::SignInHarness m_harness;
  QPointer<HelpDeskMan> m_window;
  // Position in the harness's sent log; MarkNow() moves it forward before each step whose messages
  // a test checks.
  long long m_mark = 0;
};

TEST_F(HelpDeskManTest, OpeningSubscribesAndCountsTheWaitingTimes) {
  // The subscription carries an empty parameter; closing sends the same code with "-" as the
  // parameter instead.
  EXPECT_EQ(Sent(), std::vector<std::string>{"HelpDesk->Connect||"});
  EXPECT_EQ(m_window->windowTitle(), "Helpdesk Manager");
  EXPECT_TRUE(m_window->isVisible());
  const auto* timer = m_window->findChild<QTimer*>("UpdateQue");
  EXPECT_TRUE(timer->isActive());
  // Each tick of this 6000 ms timer adds to every row's waiting time, as the ticks in the next
  // test show.
  EXPECT_EQ(timer->interval(), 6000);
}

TEST_F(HelpDeskManTest, ShowsEachUserOnceWithHisWaitingTimeCountedOn) {
  // alee's alias shows as "Ann Lee (alee)". bob has no alias, so his name stands alone, and his
  // 12.9 shows as 12.
  Feed("AddUser", "alee||Ann Lee||Algebra||125");
  Feed("AddUser", "bob||||General||12.9");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"bob|bob|General|12", "alee|Ann Lee (alee)|Algebra|125"}));
  // Three ticks raise bob from 12 to 30 and alee from 125 to 143, so each tick adds 6, matching
  // the 6000 ms interval.
  for (int tick = 0; tick < 3; ++tick) m_window->UpdateQue_Timer();
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"bob|bob|General|30", "alee|Ann Lee (alee)|Algebra|143"}));
  // A second report of a listed user updates his row.
  Feed("AddUser", "bob||Bob Roe||Geometry||40");
  // carol is not listed, so a Refresh for her adds no row. RemoveUser then drops alee whatever the
  // rest of her record says.
  Feed("Refresh", "carol||||General||1");
  Feed("RemoveUser", "alee||||Algebra||0");
  EXPECT_EQ(Rows(), std::vector<std::string>{"bob|Bob Roe (bob)|Geometry|40"});
}

TEST_F(HelpDeskManTest, ChatAnswersTheUserAndOpensHisChannelBetweenTheAnswerAndTheInvitation) {
  Feed("AddUser", "alee||Ann Lee||Algebra||125");
  Select("alee");
  MarkNow();
  // The messages go out in a fixed order: answer the user, ask for the channel's members, force
  // him in, then send the channel settings "0". The channel is "Helpdesk-" followed by his name.
  m_window->findChild<QPushButton*>("Chat")->click();
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"HelpDesk->Answer|alee|", "Chat->GetUserList|Helpdesk-alee|",
                                      "Chat->ForceInvite|Helpdesk-alee|alee",
                                      "Chat->SetSettings|Helpdesk-alee|0"}));
  ChatFrm* channel = m_harness.Windows().ChatForms().ChatForm("Helpdesk-alee");
  ASSERT_NE(channel, nullptr);
  // The channel window belongs to the signed-in administrator, not to the user being answered.
  EXPECT_EQ(channel->getMeUser(), "ann");
  // The row stays until the server reports the user gone.
  EXPECT_EQ(Rows().size(), 1u);

  // Answering again keeps the one window of the channel and brings the user back into it.
  MarkNow();
  // With the channel already open, no second GetUserList goes out and the same ChatFrm is reused.
  m_window->findChild<QPushButton*>("Chat")->click();
  EXPECT_EQ(m_harness.Windows().ChatForms().ChatForm("Helpdesk-alee"), channel);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"HelpDesk->Answer|alee|",
                                              "Chat->ForceInvite|Helpdesk-alee|alee",
                                              "Chat->SetSettings|Helpdesk-alee|0"}));
}

TEST_F(HelpDeskManTest, AUserWhoseNameHoldsADotIsAnsweredInAChannelThatCanBeEntered) {
  Feed("AddUser", "j.doe||||Algebra||5");
  Select("j.doe");
  MarkNow();
  // The count of prompts is taken now so that the later check can prove the click showed no
  // message box.
  const std::size_t boxes = m_harness.Prompts().Texts().size();
  m_window->findChild<QPushButton*>("Chat")->click();
  // A chat address splits at ".", so the channel carries his name with "/" for ".".
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{
                "HelpDesk->Answer|j.doe|", "Chat->GetUserList|Helpdesk-j/doe|",
                "Chat->ForceInvite|Helpdesk-j/doe|j.doe", "Chat->SetSettings|Helpdesk-j/doe|0"}));
  EXPECT_EQ(m_harness.Prompts().Texts().size(), boxes);

  // The server lists him by his own name, which his address carries with "/".
  const std::optional<std::vector<Prompt>> shown =
      m_harness.Deliver({{"Chat->UserList", "Helpdesk-j/doe", "ann,ann|1", ""},
                         {"Chat->AddUser", "Helpdesk-j/doe.j/doe.ann", "2", ""},
                         {"ChatData", "Helpdesk-j/doe.j/doe.ann", "Help me", ""}});
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(shown->empty());
  ChatFrm* channel = m_harness.Windows().ChatForms().ChatForm("Helpdesk-j/doe");
  ASSERT_NE(channel, nullptr);
  // The member list and the chat line both show "j.doe" with its dot restored, not "j/doe".
  EXPECT_TRUE(support::ChatDriver(*channel).Members().contains("j.doe"));
  EXPECT_TRUE(support::ChatDriver(*channel).Lines().contains("j.doe> Help me"));
}

TEST_F(HelpDeskManTest, AUserWhoseNameCannotMakeAChannelStaysInTheQueue) {
  // A 60-character name, which the manager refuses for a channel, as the checks below show.
  const std::string user(60, 'x');
  Feed("AddUser", user + "||||Algebra||5");
  Select(QString::fromStdString(user));
  MarkNow();
  const std::size_t boxes = m_harness.Prompts().Texts().size();
  m_window->findChild<QPushButton*>("Chat")->click();
  // Nothing is sent, not even the answer, and exactly one message box is shown, so the user stays
  // in the queue.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(m_harness.Prompts().Texts().size(), boxes + 1);
}

TEST_F(HelpDeskManTest, ChatWithNoRowSelectedDoesNothing) {
  Feed("AddUser", "alee||Ann Lee||Algebra||125");
  // Clearing only the current item could leave a row selected, so the selection is cleared as
  // well.
  List()->setCurrentItem(nullptr);
  List()->clearSelection();
  MarkNow();
  m_window->findChild<QPushButton*>("Chat")->click();
  EXPECT_TRUE(Sent().empty());
  // No channel opens for the user who was fed in but not selected.
  EXPECT_FALSE(m_harness.Windows().ChatForms().IsChannelOpen("Helpdesk-alee"));
}

TEST_F(HelpDeskManTest, ClosingEndsTheSubscriptionOnceAndStopsTheCount) {
  auto* timer = m_window->findChild<QTimer*>("UpdateQue");
  MarkNow();
  // Closing stops the waiting-time timer and clears the harness's reference to the manager.
  m_window->close();
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(m_harness.Windows().HelpDeskWindow(), nullptr);
  // Reports for a closed manager are dropped without harm.
  Feed("AddUser", "alee||Ann Lee||Algebra||125");
  // Only the unsubscribe is sent. The report fed after closing sends nothing and does not crash.
  EXPECT_EQ(Sent(), std::vector<std::string>{"HelpDesk->Connect|-|"});
}

TEST_F(HelpDeskManTest, LoggingOutClosesTheManager) {
  MarkNow();
  // Closing the test list signs out; WaitUntil polls until the scripted server has counted exactly
  // one LogOut.
  m_harness.Windows().TestListWindow()->close();
  ASSERT_TRUE(support::WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  EXPECT_EQ(m_harness.Windows().HelpDeskWindow(), nullptr);
  const std::vector<std::string> sent = Sent();
  ASSERT_FALSE(sent.empty());
  // The manager's unsubscribe is the first message after the mark, so it goes out before anything
  // else that signing out sends.
  EXPECT_EQ(sent.front(), "HelpDesk->Connect|-|");
}

}  // namespace
}  // namespace orvane::client
