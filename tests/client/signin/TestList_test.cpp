/*
 * Tests drive the test-list window that opens after sign-in, using a harness that plays a scripted
 * server, a settings store and the sign-in window. They cover how rows fill, which row is
 * selected, which menus show, how logout works and how a test is started. The fixture logs in with
 * a permission string and a "||"-separated test list, then finds controls by object name in the
 * window it got back. SetUp must start the harness, and LogInWith must succeed before Find, List
 * or Rows are used, because m_window stays null until then.
 */
#include "client/signin/TestList.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "client/signin/SignIn.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

using support::SignInHarness;
using support::WaitUntil;

class TestListTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_harness.Start()); }

  // Fails if the harness login fails or no test-list window exists afterwards; m_window is
  // replaced on each call, so a test that logs in again looks in the new window.
  bool LogInWith(const std::string& permissions, const std::string& tests) {
    if (!m_harness.LogInWith(permissions, tests)) return false;
    m_window = m_harness.Windows().TestListWindow();
    return m_window != nullptr;
  }

  template <typename Control>
  Control* Find(const char* name) const {
    return m_window->findChild<Control*>(name);
  }
  QTreeWidget* List() const { return Find<QTreeWidget>("TestList"); }
  QString Selected() const {
    // An empty QString when no row is current, so a comparison with an id fails instead of
    // dereferencing null.
    return List()->currentItem() != nullptr ? List()->currentItem()->text(0) : QString();
  }
  std::vector<QString> Rows() const {
    std::vector<QString> rows;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
      // Joins column 0 and column 1 with "|", so a test with no title shows as "T3|".
      rows.push_back(List()->topLevelItem(i)->text(0) + "|" + List()->topLevelItem(i)->text(1));
    }
    return rows;
  }
  bool Refill(const std::string& tests) {
    m_harness.Server().Send({"Status->TestListAuth", "", tests, ""});
    // Waits only on the row count, taken from the same text that was sent.
    return WaitUntil([&] { return Rows().size() == ReadRowCount(tests); });
  }
  // Counts "||" separators and adds one, e.g. "T1|A||T2|B||T3" finds separators at 4 and 10,
  // leaves rows at 2 and returns 3; empty text returns 0.
  static std::size_t ReadRowCount(const std::string& tests) {
    std::size_t rows = 0;
    for (std::size_t at = 0; at < tests.size(); ++rows) {
      const std::size_t next = tests.find("||", at);
      if (next == std::string::npos) break;
      at = next + 2;
    }
    return tests.empty() ? 0 : rows + 1;
  }

  SignInHarness m_harness;
  TestList* m_window = nullptr;
};

TEST_F(TestListTest, FillsTheRowsAndSelectsTheFirst) {
  // "|extra" after Geometry is dropped and T3 with no title gets an empty second column; the first
  // row is selected by default.
  ASSERT_TRUE(LogInWith("0", "T1|Algebra||T2|Geometry|extra||T3"));
  EXPECT_EQ(Rows(), (std::vector<QString>{"T1|Algebra", "T2|Geometry", "T3|"}));
  EXPECT_EQ(Selected(), "T1");
  // Once a list has arrived, the waiting message is hidden.
  EXPECT_FALSE(Find<QGroupBox>("WaitMsg")->isVisible());
  EXPECT_EQ(m_window->windowTitle(), "Test List");
}

TEST_F(TestListTest, PreselectsTheLastStartedTest) {
  // A LastTest user setting stored before login selects that test instead of the first row.
  m_harness.Settings().WriteUser("LastTest", "T2");
  ASSERT_TRUE(LogInWith("0", "T1|Algebra||T2|Geometry||T3|Logic"));
  EXPECT_EQ(Selected(), "T2");
}

TEST_F(TestListTest, RefillKeepsTheUsersSelectionWhileItIsListed) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra||T2|Geometry||T3|Logic"));
  // The user moves to T3; the first refill still lists T3 and keeps it, while the second drops it
  // and the selection falls back to the first row, T0.
  List()->setCurrentItem(List()->topLevelItem(2));
  ASSERT_TRUE(Refill("T0|New||T1|Algebra||T3|Logic"));
  EXPECT_EQ(Selected(), "T3");
  ASSERT_TRUE(Refill("T0|New||T1|Algebra"));
  EXPECT_EQ(Selected(), "T0");
}

TEST_F(TestListTest, ListAfterTheWindowClosedIsIgnored) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra"));
  Find<QPushButton>("Logout")->click();
  // A list and an OK arriving after Logout must not bring the test-list window back.
  m_harness.Server().Send({"Status->TestListAuth", "", "T9|Late", ""});
  m_harness.Server().Send({"Status->OK", "", "", ""});
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Windows().TestListWindow(), nullptr);
}

struct MenuCase {
  std::string permissions;
  bool adminTools;
};

// Lets gtest show each case by its permission string in failure output.
void PrintTo(const MenuCase& row, std::ostream* out) {
  *out << '"' << row.permissions << '"';
}

class AdminMenuTest : public TestListTest, public testing::WithParamInterface<MenuCase> {};

// "&Admin Tools" is offered exactly to the users whose first permission flag is 1, and holds the
// user manager, the server view, the gradebook search and the help-desk manager; chat and the
// own scores are for everyone.
TEST_P(AdminMenuTest, OffersWhatThePermissionsAllowAndNothingThatDoesNothing) {
  ASSERT_TRUE(LogInWith(GetParam().permissions, "T1|Algebra"));
  EXPECT_EQ(Find<QMenu>("mnuAdmin")->menuAction()->isVisible(), GetParam().adminTools);
  EXPECT_TRUE(Find<QAction>("mnuHelpdeskMan")->isVisible());
  EXPECT_TRUE(Find<QAction>("mnuAdminUsers")->isVisible());
  EXPECT_TRUE(Find<QAction>("mnuAdminByTest")->isVisible());
  EXPECT_TRUE(Find<QMenu>("mnuGradebook")->menuAction()->isVisible());
  EXPECT_TRUE(Find<QAction>("mnuMyScores")->isVisible());
  EXPECT_TRUE(Find<QAction>("mnuGradebookSearch")->isVisible());
  EXPECT_TRUE(Find<QAction>("mnuChat")->isVisible());
  EXPECT_TRUE(Find<QAction>("mnuChangePassword")->isVisible());
}

// Only an exact "1" as the first flag shows the admin menu; "0", empty, "x" and "2" do not, and
// later flags such as "0,1,1" are ignored.
INSTANTIATE_TEST_SUITE_P(Permissions, AdminMenuTest,
                         testing::Values(MenuCase{"1,0,0", true}, MenuCase{"1", true},
                                         MenuCase{"0,1,1", false}, MenuCase{"", false},
                                         MenuCase{"x,1", false}, MenuCase{"2,0", false}));

TEST_F(TestListTest, LogoutSendsLogOutOnceAndReturnsToTheSignIn) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra"));
  Find<QPushButton>("Logout")->click();
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  // Lets any queued work after the first LogOut run, so the count check below would also see a
  // second LogOut.
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Server().CountOf("LogOut"), 1u);
  EXPECT_EQ(m_harness.Server().ReceivedWith("LogOut")[0].RequestParam, "ann");
  EXPECT_FALSE(m_harness.Session().LoginSuccess);
  EXPECT_FALSE(m_harness.Windows().TestSelectOpen());
  EXPECT_TRUE(m_harness.Window().isVisible());
  EXPECT_TRUE(m_harness.Window().findChild<QPushButton*>("Start")->isEnabled());
  // Logging out after a password sign-in returns to the sign-in window and does not end the
  // program.
  EXPECT_EQ(m_harness.Endings(), 0);
}

TEST_F(TestListTest, LogoutMenuItemLogsOutLikeTheButton) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra"));
  Find<QAction>("mnuLogOut")->trigger();
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("LogOut") == 1; }));
  EXPECT_TRUE(m_harness.Window().isVisible());
}

// Starting sends GetTest with the selected id, remembers it as LastTest, and closes the list and
// the sign-in window without any LogOut.
TEST_F(TestListTest, StartingATestAsksForItWithoutLoggingOut) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra||T2|Geometry"));
  List()->setCurrentItem(List()->topLevelItem(1));
  Find<QPushButton>("Start")->click();
  ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("GetTest") == 1; }));
  EXPECT_EQ(m_harness.Server().ReceivedWith("GetTest")[0].RequestParam, "T2");
  EXPECT_EQ(m_harness.Settings().ReadUser("LastTest"), "T2");
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Server().CountOf("LogOut"), 0u);
  EXPECT_FALSE(m_harness.Windows().TestSelectOpen());
  EXPECT_FALSE(m_harness.Window().isVisible());
}

// With no rows, Start sends nothing and the list window stays open.
TEST_F(TestListTest, StartWithAnEmptyListDoesNothing) {
  ASSERT_TRUE(LogInWith("0", ""));
  Find<QPushButton>("Start")->click();
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Server().CountOf("GetTest"), 0u);
  EXPECT_TRUE(m_harness.Windows().TestSelectOpen());
}

TEST(TestListIdentityTest, IdentitySignInHidesPasswordChangeAndLogoutEndsTheProgram) {
  SignInHarness harness;
  // The scripted Init reply turns on identity sign-in, so the Login reply arrives without
  // LogInWith and the test waits for the window itself.
  harness.Server().Script("Init", {{"Init->Echo", "UseNTAuth=True", "", ""}});
  harness.Server().Script("Login", {{"Status->LoginSuccess", "Students|User|0", "T1|A", ""}});
  ASSERT_TRUE(harness.Start());
  ASSERT_TRUE(WaitUntil([&] {
    return harness.Windows().TestListWindow() != nullptr &&
           harness.Windows().TestListWindow()->isVisible();
  }));
  TestList* window = harness.Windows().TestListWindow();
  EXPECT_FALSE(window->findChild<QAction*>("mnuChangePassword")->isVisible());
  window->findChild<QPushButton*>("Logout")->click();
  // The program ends as soon as Logout is clicked, before the LogOut request is counted; that
  // request carries "User" from the Login reply.
  EXPECT_EQ(harness.Endings(), 1);
  ASSERT_TRUE(WaitUntil([&] { return harness.Server().CountOf("LogOut") == 1; }));
  EXPECT_EQ(harness.Server().ReceivedWith("LogOut")[0].RequestParam, "User");
}

// Enter in the list and a double-click on a row start the test as "&Start Test" does.
TEST_F(TestListTest, EnterAndDoubleClickStartTheSelectedTest) {
  struct Row {
    const char* name;
    std::function<void(QTreeWidget&)> start;
  };
  // Each row pairs a trace label with one way of starting the second row's test.
  const std::vector<Row> rows = {
      {"Return", [](QTreeWidget& list) { QTest::keyClick(&list, Qt::Key_Return); }},
      {"Enter", [](QTreeWidget& list) { QTest::keyClick(&list, Qt::Key_Enter); }},
      {"double-click",
       [](QTreeWidget& list) {
         const QRect row = list.visualItemRect(list.topLevelItem(1));
         // A double-click arrives as a click followed by the double-click itself.
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
         QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each pass logs in again, because the previous start closed the list window.
    ASSERT_TRUE(LogInWith("0", "T1|Algebra||T2|Geometry"));
    List()->setCurrentItem(List()->topLevelItem(1));
    // GetTest requests pile up over the passes, so each pass waits for one more than it found.
    const std::size_t before = m_harness.Server().CountOf("GetTest");
    row.start(*List());
    ASSERT_TRUE(WaitUntil([&] { return m_harness.Server().CountOf("GetTest") == before + 1; }));
    EXPECT_EQ(m_harness.Server().ReceivedWith("GetTest").back().RequestParam, "T2");
    EXPECT_FALSE(m_harness.Windows().TestSelectOpen());
    // Back to the sign-in window for the next row.
    m_harness.Server().Send({"Error->OpenTestDenied", "", "", ""});
    ASSERT_TRUE(WaitUntil([&] { return m_harness.Window().isVisible(); }));
  }
}

TEST_F(TestListTest, EnterStartsNothingWhileThePasswordWindowIsOpen) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra"));
  Find<QAction>("mnuChangePassword")->trigger();
  // While the change-password window is open, Return in the list must not start a test.
  ASSERT_NE(m_harness.Windows().ChangePwdWindow(), nullptr);
  QTest::keyClick(List(), Qt::Key_Return);
  support::ProcessPendingEvents();
  EXPECT_EQ(m_harness.Server().CountOf("GetTest"), 0u);
  EXPECT_TRUE(m_harness.Windows().TestSelectOpen());
}

TEST_F(TestListTest, TheKeyboardStartsInTheList) {
  ASSERT_TRUE(LogInWith("0", "T1|Algebra"));
  // The keyboard focus starts in the list, so Return works without a click first.
  EXPECT_EQ(m_window->focusWidget(), List());
}

}  // namespace
}  // namespace orvane::client
