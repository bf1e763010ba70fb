// The server view by test against a scripted server: one subscription for the selected test,
// the takers' rows in the order they arrive, and the message to everyone taking the test.
#include "client/admin/admTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "client/signin/TestList.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"
#include "support/client/WindowFaults.h"

namespace orvane::client {
namespace {

using support::WindowFaults;

/// "ann" signed in with the administration flag and the view of the selected test "T1" open.
class ServerViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|Algebra||T2|Geometry"));
    m_testList = m_harness.Windows().TestListWindow();
    m_mark = m_harness.MarkSent();
    m_testList->findChild<QAction*>("mnuAdminByTest")->trigger();
    m_window = m_harness.Windows().ServerViewWindow();
    ASSERT_NE(m_window, nullptr);
  }

  void Feed(const std::string& kind, const std::string& record) {
    ASSERT_TRUE(m_harness.Deliver({{"AdminListenData", kind, record, ""}}));
  }
  QTreeWidget* List() const { return m_window->findChild<QTreeWidget*>("SView"); }
  QLineEdit* Message() const { return m_window->findChild<QLineEdit*>("Message"); }
  QPushButton* Send() const { return m_window->findChild<QPushButton*>("SendMessage"); }
  /// Each row as "User|Q#|Question|Selected Option|Is Correct|Weight", top to bottom.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int index = 0; index < List()->topLevelItemCount(); ++index) {
      QStringList cells;
      for (int column = 0; column < List()->columnCount(); ++column)
        cells << List()->topLevelItem(index)->text(column);
      rows.push_back(cells.join("|").toStdString());
    }
    return rows;
  }
  std::vector<std::string> Sent() { return m_harness.SentSince(m_mark); }
  void MarkNow() { m_mark = m_harness.MarkSent(); }

  support::SignInHarness m_harness;
  QPointer<TestList> m_testList;
  QPointer<admTest> m_window;
  long long m_mark = 0;
};

TEST_F(ServerViewTest, FitsASmallScreenAndIsNamedForScreenReaders) {
  EXPECT_EQ(WindowFaults(*m_window), std::vector<std::string>{});
}

TEST_F(ServerViewTest, OpeningSubscribesOnceToTheSelectedTestAndHidesTheTestList) {
  EXPECT_EQ(Sent(), std::vector<std::string>{"AdminListenTest|T1|"});
  EXPECT_EQ(m_window->windowTitle(), "Server View - T1");
  EXPECT_TRUE(m_window->isVisible());
  EXPECT_FALSE(m_testList->isVisible());
}

TEST_F(ServerViewTest, RowsStayInTheOrderTheTakersArrived) {
  Feed("UserAdd", "zoe||1||What is 2+2?||4||True||1");
  // An update for a taker not yet listed lists him; a short record shows as far as it goes.
  Feed("UserUpdate", "bob||2||Name a prime.");
  Feed("UserAdd", "alee||1||What is 2+2?||5||False||1");
  Feed("UserUpdate", "zoe||2||Name a prime.||7||True||2");
  Feed("UserRemove", "carol||||||||||");
  Feed("Refresh", "dan||1||Q||A||False||1");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"zoe|2|Name a prime.|7|True|2", "bob|2|Name a prime.|||",
                                      "alee|1|What is 2+2?|5|False|1"}));
  Feed("UserRemove", "bob||||||||||");
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ServerViewTest, SendIsOfferedOnlyWithTextAndSendsItToTheTest) {
  EXPECT_FALSE(Send()->isEnabled());
  Message()->setText("Ten minutes left");
  EXPECT_TRUE(Send()->isEnabled());
  MarkNow();
  Send()->click();
  EXPECT_EQ(Sent(), std::vector<std::string>{"TestwideMessage|T1|Ten minutes left"});
  EXPECT_TRUE(Message()->text().isEmpty());
  EXPECT_FALSE(Send()->isEnabled());
}

TEST_F(ServerViewTest, ClosingUnsubscribesOnceShowsTheTestListAndDropsLaterReports) {
  MarkNow();
  m_window->close();
  m_window->close();
  EXPECT_EQ(m_harness.Windows().ServerViewWindow(), nullptr);
  EXPECT_TRUE(m_testList->isVisible());
  Feed("UserAdd", "zoe||1||What is 2+2?||4||True||1");
  EXPECT_EQ(Sent(), std::vector<std::string>{"AdminListenTest||-"});
}

}  // namespace
}  // namespace orvane::client
