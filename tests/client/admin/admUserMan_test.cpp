// The user manager against a scripted server: its subscriptions, the rows the feed reports, the
// menus for the selected user and the commands on him.
#include "client/admin/admUserMan.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"
#include "client/signin/TestList.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"
#include "support/client/WindowFaults.h"

namespace orvane::client {
namespace {

using support::WindowFaults;

/// "ann" signed in with the administration flag and the user manager opened from the test list.
class UserManagerTest : public testing::Test {
 protected:
  // The mark is taken before Open, so the subscription sent on opening is the first message each
  // test sees.
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|Algebra"));
    m_mark = m_harness.MarkSent();
    Open();
    m_window = m_harness.Windows().AdmUserManWindow();
    ASSERT_NE(m_window, nullptr);
  }

  // Triggers the test list's menu item; calling it again shows that only one manager window
  // exists.
  void Open() {
    m_harness.Windows().TestListWindow()->findChild<QAction*>("mnuAdminUsers")->trigger();
  }
  // The parameter names the report kind and the data is the "||"-separated record.
  void Feed(const std::string& kind, const std::string& record) {
    ASSERT_TRUE(m_harness.Deliver({{"AdminListenData->UserManager", kind, record, ""}}));
  }
  QTreeWidget* List() const { return m_window->findChild<QTreeWidget*>("Users"); }
  QAction* Item(const char* name) const { return m_window->findChild<QAction*>(name); }
  QCheckBox* ActiveOnly() const { return m_window->findChild<QCheckBox*>("ShowActiveOnly"); }
  /// Each row as "UserName|User|Scores|Active?|Test|#|Last Action", top to bottom.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int index = 0; index < List()->topLevelItemCount(); ++index) {
      const QTreeWidgetItem* row = List()->topLevelItem(index);
      QStringList cells;
      for (int column = 0; column < List()->columnCount(); ++column) cells << row->text(column);
      rows.push_back(cells.join("|").toStdString());
    }
    return rows;
  }
  QTreeWidgetItem* RowOf(const QString& user) const {
    // Matches column 0 exactly and yields nullptr when the user is not listed.
    return List()->findItems(user, Qt::MatchExactly, 0).value(0);
  }
  void Select(const QString& user) { List()->setCurrentItem(RowOf(user)); }
  // Both the current item and the selection are cleared, so no menu item can find a selected user.
  void SelectNone() {
    List()->setCurrentItem(nullptr);
    List()->clearSelection();
  }
  std::vector<std::string> Sent() { return m_harness.SentSince(m_mark); }
  void MarkNow() { m_mark = m_harness.MarkSent(); }

  support::SignInHarness m_harness;
  QPointer<admUserMan> m_window;
  long long m_mark = 0;
};

TEST_F(UserManagerTest, FitsASmallScreenAndIsNamedForScreenReaders) {
  // Record fields are name, scores, active, test, question number, last action and alias; "True"
  // shows as "Yes" and the alias as "Ann Lee (alee)".
  Feed("UserAdd", "alee||3||True||T1||4||Answering||Ann Lee");
  EXPECT_EQ(WindowFaults(*m_window), std::vector<std::string>{});
}

TEST_F(UserManagerTest, OpeningSubscribesOnceToTheConnectedUsers) {
  // The ticked "active only" box makes the first subscription carry "ActiveOnly".
  EXPECT_EQ(Sent(), std::vector<std::string>{"Admin->ListenUserManager|ActiveOnly|"});
  EXPECT_EQ(m_window->windowTitle(), "User Manager");
  EXPECT_TRUE(m_window->isVisible());
  EXPECT_TRUE(ActiveOnly()->isChecked());
  EXPECT_TRUE(m_harness.Windows().AdmUserManOpen());
  // Choosing the item again brings the one window forward and subscribes no more.
  MarkNow();
  // Opening again sends nothing and returns the same window.
  Open();
  EXPECT_EQ(m_harness.Windows().AdmUserManWindow(), m_window);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(UserManagerTest, TheBoxAndTheSearchChangeTheSubscriptionAndEmptyTheList) {
  Feed("UserAdd", "alee||3||True||T1||4||Answering||Ann Lee");
  MarkNow();
  // Unticking subscribes with an empty parameter and empties the list. Ticking again subscribes
  // with "ActiveOnly" and empties it too, which is why alee is fed again.
  ActiveOnly()->click();
  EXPECT_TRUE(Rows().empty());
  ActiveOnly()->click();
  Feed("UserAdd", "alee||3||True||T1||4||Answering||Ann Lee");
  m_window->findChild<QLineEdit*>("USearch")->setText("lee");
  m_window->findChild<QPushButton*>("UserSearch")->click();
  // The search unticks the box without the subscription an untick sends.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Admin->ListenUserManager||",
                                              "Admin->ListenUserManager|ActiveOnly|",
                                              "Admin->ListenUserManager|Search|lee"}));
  // The search leaves the box unticked and the list empty until new reports arrive.
  EXPECT_FALSE(ActiveOnly()->isChecked());
  EXPECT_TRUE(Rows().empty());
}

TEST_F(UserManagerTest, RowsShowTheAliasAndListUsersNotConnectedFirstInOrderOfArrival) {
  Feed("UserAdd", "alee||3||True||T1||4||Answering||Ann Lee");
  Feed("UserAdd", "bob||0||False||||||Logged out||");
  // An update for a user not yet listed lists him; a short record shows as far as it goes.
  Feed("UserUpdate", "carol||2||True");
  Feed("UserAdd", "dan||1||False||||||Logged out||");
  Feed("Refresh", "erin||1||False||||||||");
  // The users who are not connected (bob, dan) come first in arrival order, then the connected
  // ones (alee, carol). erin's Refresh added no row because she was not listed.
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "bob|bob|0|No|||Logged out", "dan|dan|1|No|||Logged out",
                        "alee|Ann Lee (alee)|3|Yes|T1|4|Answering", "carol|carol|2|Yes|||"}));
  // alee signs out: her row joins the others not connected, in the order they first arrived.
  Feed("UserUpdate", "alee||3||False||||||Logged out||Ann Lee");
  Feed("UserRemove", "dan||||||||||||");
  Feed("UserRemove", "zed||||||||||||");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"alee|Ann Lee (alee)|3|No|||Logged out",
                                      "bob|bob|0|No|||Logged out", "carol|carol|2|Yes|||"}));
}

TEST_F(UserManagerTest, ReportsUpdateRowsInPlaceAndKeepTheSelection) {
  for (int user = 0; user < 1000; ++user) {
    // The parsing method is called directly, without the harness; odd-numbered users are connected
    // and even-numbered ones are not.
    m_window->PhraseUserManagerData("UserAdd", "user" + std::to_string(user) + "||1||" +
                                                   (user % 2 ? "True" : "False") +
                                                   "||T1||1||Answering||");
  }
  ASSERT_EQ(List()->topLevelItemCount(), 1000);
  Select("user500");
  const QTreeWidgetItem* row = RowOf("user500");
  // Every user now becomes connected, which can reorder the rows; the selection must survive that.
  for (int user = 0; user < 1000; ++user) {
    m_window->PhraseUserManagerData(
        "UserUpdate", "user" + std::to_string(user) + "||2||True||T1||2||Answering||");
  }
  // Every row was changed, none made again, and the selected user is still selected.
  EXPECT_EQ(RowOf("user500"), row);
  EXPECT_EQ(row->text(2), "2");
  ASSERT_EQ(List()->selectedItems().size(), 1);
  EXPECT_EQ(List()->selectedItems().first()->text(0), "user500");
}

TEST_F(UserManagerTest, AHeaderClickSortsByItsColumnWithNumbersByValue) {
  Feed("UserAdd", "alee||10||True||||||||");
  Feed("UserAdd", "bob||9||False||||||||");
  // Scores 10 and 9 sort as numbers, so bob's 9 comes first; sorted as text, "10" would precede
  // "9".
  List()->header()->setSortIndicator(2, Qt::AscendingOrder);
  EXPECT_EQ(RowOf("bob"), List()->topLevelItem(0));
  // Descending by user name also puts bob before alee.
  List()->header()->setSortIndicator(1, Qt::DescendingOrder);
  EXPECT_EQ(RowOf("bob"), List()->topLevelItem(0));
}

TEST_F(UserManagerTest, MenusFollowTheSelectedUser) {
  struct Case {
    const char* record;
    bool edit;
    bool remove;
    bool gradebook;
  };
  // Admin gets no edit or delete, Guest1 gets nothing, and Default may be edited but not deleted.
  // In these cases the gradebook item is on exactly when the score is above zero.
  for (const Case& check : {Case{"alee||3||True||||||||", true, true, true},
                            Case{"bob||0||True||||||||", true, true, false},
                            Case{"Admin||2||True||||||||", false, false, true},
                            Case{"Guest1||0||False||||||||", false, false, false},
                            Case{"Default||1||False||||||||", true, false, true}}) {
    SCOPED_TRACE(check.record);
    Feed("UserAdd", check.record);
    // The text before the first "||" is the user name.
    Select(QString(check.record).section("||", 0, 0));
    EXPECT_EQ(Item("mnuUserEdit")->isEnabled(), check.edit);
    EXPECT_EQ(Item("mnuUserDelete")->isEnabled(), check.remove);
    EXPECT_EQ(Item("mnuGradebookUser")->isEnabled(), check.gradebook);
  }
  // A report that gives the selected user his first score offers his gradebook.
  Feed("UserUpdate", "bob||0||True||||||||");
  Select("bob");
  Feed("UserUpdate", "bob||1||True||||||||");
  EXPECT_TRUE(Item("mnuGradebookUser")->isEnabled());
}

TEST_F(UserManagerTest, TheCommandsActOnTheSelectedUserAndOnNoOneWithoutOne) {
  Feed("UserAdd", "bob||2||True||||||||");
  std::vector<std::string> gradebooks;
  // Records each GradebookWanted signal so the test can see which user it named.
  QObject::connect(m_window, &admUserMan::GradebookWanted,
                   [&gradebooks](const std::string& user) { gradebooks.push_back(user); });
  SelectNone();
  MarkNow();
  // With no user selected, edit, delete, gradebook and chat send nothing; only Add sends, and it
  // uses the "*NEW USER*" key.
  for (const char* item : {"mnuUserEdit", "mnuUserDelete", "mnuGradebookUser"})
    Item(item)->trigger();
  m_window->findChild<QPushButton*>("Chat")->click();
  Item("mnuUserAdd")->trigger();
  EXPECT_EQ(Sent(), std::vector<std::string>{"Admin->User->Edit|*NEW USER*|"});
  EXPECT_TRUE(gradebooks.empty());

  Select("bob");
  MarkNow();
  // Counting prompts before the commands lets the test prove that deleting showed none.
  const std::size_t boxes = m_harness.Prompts().Shown().size();
  Item("mnuUserEdit")->trigger();
  Item("mnuUserDelete")->trigger();
  // Deleting asks nothing.
  EXPECT_EQ(m_harness.Prompts().Shown().size(), boxes);
  Item("mnuGradebookUser")->trigger();
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "Admin->User->Edit|bob|");
  EXPECT_EQ(sent[1], "Admin->User->Delete|bob|");
  // "&Gradebook" searches the user's scores at once.
  EXPECT_EQ(gradebooks, std::vector<std::string>{"bob"});
  // rfind with start 0 is a prefix test; on failure the whole message is printed.
  EXPECT_EQ(sent[2].rfind("GradebookSearch|", 0), 0u) << sent[2];
  // The row stays until the feed reports the user gone.
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(UserManagerTest, ChatOpensOnePrivateChannelAndBringsTheUserIn) {
  Feed("UserAdd", "bob||2||True||||||||");
  Select("bob");
  MarkNow();
  m_window->findChild<QPushButton*>("Chat")->click();
  ChatFrm* channel = m_harness.Windows().ChatForms().ChatForm("Private-bob");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->getMeUser(), "ann");
  m_window->findChild<QPushButton*>("Chat")->click();
  EXPECT_EQ(m_harness.Windows().ChatForms().ChatForm("Private-bob"), channel);
  // The first click asks for the channel's members and forces bob in. The second click only forces
  // him in again and reuses the same window.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Chat->GetUserList|Private-bob|",
                                              "Chat->ForceInvite|Private-bob|bob",
                                              "Chat->ForceInvite|Private-bob|bob"}));
}

TEST_F(UserManagerTest, ClosingEndsTheSubscriptionAndDropsLaterReports) {
  TestList* testList = m_harness.Windows().TestListWindow();
  // The test list is hidden first, so its being visible afterwards shows that closing the manager
  // brings it back.
  testList->hide();
  MarkNow();
  m_window->close();
  EXPECT_FALSE(m_harness.Windows().AdmUserManOpen());
  EXPECT_TRUE(testList->isVisible());
  Feed("UserAdd", "bob||2||True||||||||");
  // Only the unsubscribe "||-" is sent; the report fed after closing sends nothing.
  EXPECT_EQ(Sent(), std::vector<std::string>{"Admin->ListenUserManager||-"});
}

TEST_F(UserManagerTest, LoggingOutClosesTheUserManager) {
  MarkNow();
  m_harness.Windows().TestListWindow()->close();
  // Closing the test list signs out; WaitUntil polls until the server has counted one LogOut.
  ASSERT_TRUE(support::WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  EXPECT_EQ(m_window, nullptr);
  const std::vector<std::string> sent = Sent();
  ASSERT_FALSE(sent.empty());
  // The manager's unsubscribe is the first message sent after the mark.
  EXPECT_EQ(sent.front(), "Admin->ListenUserManager||-");
}

}  // namespace
}  // namespace orvane::client
