// The gradebook search against a scripted server: its two modes, the request it sends, the rows
// it lists with their percentage and grade, the empty result, and how it leaves with the session.
#include "client/gradebook/GBSearch.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "client/signin/TestList.h"
#include "core/gradebook/GradebookQuery.h"
#include "support/client/AccessCheck.h"
#include "support/client/LayoutCheck.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::client {
namespace {

// Drives the gradebook search window through the sign-in harness: a user signs in with permissions
// "0" or "1", a test list action or a window call opens the search, and scripted
// "Gradebook->Results" messages fill its list. Requests the window sends are read back from the
// mark taken after sign-in. The list is read through Rows, one bar-joined string per row that
// includes the hidden ID column. SearchDate formats a date the way search requests carry it, so an
// expected request can name today's date. Find and List read m_window, so each test must set it
// before using them.
std::string SearchDate(const QDate& date) {
  return orvane::WriteSearchDate({date.year(), date.month(), date.day()});
}

/// "ann" signed in with the given permissions and the tests Algebra and Geometry listed.
class GBSearchTest : public testing::Test {
 protected:
  void SignIn(const std::string& permissions) {
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith(permissions, "T1|Algebra||T2|Geometry"));
    // Marking after sign-in keeps the sign-in traffic out of Sent, so a test sees only what its
    // own steps sent.
    m_mark = m_harness.MarkSent();
  }
  /// Chooses a test list item and returns the window it opened.
  GBSearch* Choose(const char* item) {
    // The window is fetched from the harness, and the result is null if the action opened none.
    m_harness.Windows().TestListWindow()->findChild<QAction*>(item)->trigger();
    return m_harness.Windows().GradebookWindow();
  }
  void Results(const std::string& data) {
    ASSERT_TRUE(m_harness.Deliver({{"Gradebook->Results", "", data, ""}}));
  }
  template <typename Control>
  Control* Find(const char* name) const {
    // Looks up m_window's children by object name and returns null for a missing name.
    return m_window->findChild<Control*>(name);
  }
  QTreeWidget* List() const { return Find<QTreeWidget>("ScoresView"); }
  /// Each row's cells joined by "|", top to bottom.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    // Reads the top-level items in their shown order, so a sort is reflected, and includes the
    // hidden column 0, so each row begins with "ID#".
    for (int index = 0; index < List()->topLevelItemCount(); ++index) {
      QStringList cells;
      for (int column = 0; column < List()->columnCount(); ++column)
        cells.append(List()->topLevelItem(index)->text(column));
      rows.push_back(cells.join('|').toStdString());
    }
    return rows;
  }
  std::vector<std::string> Sent() { return m_harness.SentSince(m_mark); }

  support::SignInHarness m_harness;
  QPointer<GBSearch> m_window;
  long long m_mark = 0;
};

TEST_F(GBSearchTest, OwnScoresOpenWithTheOwnNameFixedAndTheLastWeek) {
  SignIn("0");
  m_window = Choose("mnuMyScores");
  ASSERT_NE(m_window, nullptr);
  EXPECT_TRUE(m_window->isVisible());
  EXPECT_EQ(m_window->windowTitle(), "Gradebook Search");
  // My Scores fixes the user field to the signed-in name and disables it, so only that user's
  // scores can be searched.
  EXPECT_EQ(Find<QLineEdit>("sUser")->text(), "ann");
  EXPECT_FALSE(Find<QLineEdit>("sUser")->isEnabled());
  EXPECT_EQ(Find<QDateEdit>("StartDate")->date(), QDate::currentDate().addDays(-7));
  EXPECT_EQ(Find<QDateEdit>("EndDate")->date(), QDate::currentDate());
  EXPECT_EQ(Find<QComboBox>("TestID")->currentText(), "");
  EXPECT_FALSE(Find<QAction>("mnuFileExport")->isEnabled());
  EXPECT_FALSE(Find<QGroupBox>("ResultsFrame")->isVisible());
  EXPECT_EQ(Find<QPushButton>("Search")->text(), "&Search");
  // Any faults that AccessFaults reports are printed one per line when the check fails.
  const std::vector<QString> faults = support::AccessFaults(*m_window);
  EXPECT_TRUE(faults.empty()) << QStringList(faults.begin(), faults.end()).join('\n').toStdString();
}

TEST_F(GBSearchTest, TestChoicesAreTheTestListsNamesInOrder) {
  SignIn("0");
  m_window = Choose("mnuMyScores");
  const QComboBox* tests = Find<QComboBox>("TestID");
  // The combo box follows the test list's records in order: "T1|Algebra||T2|Geometry" gives
  // Algebra, then Geometry.
  ASSERT_EQ(tests->count(), 2);
  EXPECT_EQ(tests->itemText(0), "Algebra");
  EXPECT_EQ(tests->itemText(1), "Geometry");
}

TEST_F(GBSearchTest, TestChoicesAreEmptyWhileTheTestListIsClosed) {
  SignIn("1");
  // The list closes for the test asked for; the server has not answered yet.
  m_harness.Windows().TestListWindow()->findChild<QPushButton*>("Start")->click();
  ASSERT_TRUE(support::WaitUntil([&] { return m_harness.Windows().TestListWindow() == nullptr; }));
  // The gradebook is then opened directly, with no list to take test names from, so the test
  // choices stay empty.
  m_harness.Windows().OpenGradebook(1);
  m_window = m_harness.Windows().GradebookWindow();
  ASSERT_NE(m_window, nullptr);
  EXPECT_EQ(Find<QComboBox>("TestID")->count(), 0);
}

TEST_F(GBSearchTest, AdministratorsSearchSendsTheFourFieldsEachEndedByABar) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  ASSERT_NE(m_window, nullptr);
  EXPECT_TRUE(Find<QLineEdit>("sUser")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>("sUser")->text(), "");
  // Dates are sent as month/day/year without leading zeros: 6 December 2026 becomes 12/6/2026.
  Find<QDateEdit>("StartDate")->setDate(QDate(1900, 1, 1));
  Find<QDateEdit>("EndDate")->setDate(QDate(2026, 12, 6));
  Find<QLineEdit>("sUser")->setText("bob");
  Find<QComboBox>("TestID")->setCurrentText("Geometry");
  Find<QPushButton>("Search")->click();
  // While a search is pending, the button is disabled and relabelled.
  EXPECT_FALSE(Find<QPushButton>("Search")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("Search")->text(), "Searching...");
  // A "|" typed into the user would move the fields after it.
  Find<QLineEdit>("sUser")->setText("b|ob");
  // A second DoSearch with the barred name still sends the same request as the first, so the typed
  // bar never reaches the wire.
  m_window->DoSearch();
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"GradebookSearch|1/1/1900|12/6/2026|bob|Geometry||",
                                      "GradebookSearch|1/1/1900|12/6/2026|bob|Geometry||"}));
}

TEST_F(GBSearchTest, ResultsListPercentAndGradeAndCountTheRecords) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  // The height with only the criteria shown is the baseline that the results must grow beyond and
  // that reopening must return to.
  const int criteriaHeight = m_window->height();
  m_window->DoSearch();
  Results(
      "1|12/16/2026 9:30|ann|Algebra|7|8|UNUSED\r\n"
      "2|12/16/2026 9:31|bob|Algebra|8|8|UNUSED\r\n"
      "3|12/16/2026 9:32|cy|Algebra|9|8|UNUSED\r\n"
      "4|12/16/2026 9:33|dee|Physics|599|1000|UNUSED\r\n"
      "5|12/16/2026 9:34|eve|Essay|0|0|Pass");
  // The percentage is score over maximum truncated to a whole number: 7/8 is 87.5 and shows 87%,
  // 599/1000 is 59.9 and shows 59%, 9/8 shows 112%. A custom score such as Pass fills the score
  // cell and leaves percentage and grade empty.
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "ID#1|ann|12/16/2026 9:30|Algebra|7/8|87%|B",
                        "ID#2|bob|12/16/2026 9:31|Algebra|8/8|100%|A+",
                        "ID#3|cy|12/16/2026 9:32|Algebra|9/8|112%|A",
                        "ID#4|dee|12/16/2026 9:33|Physics|599/1000|59%|F",
                        "ID#5|eve|12/16/2026 9:34|Essay|Pass||",
                    }));
  EXPECT_EQ(Find<QGroupBox>("ResultsFrame")->title(), "Search Results: (5 Records Found)");
  // Column 0 holds the record ID as "ID#n"; it is hidden but stays readable for Rows and for
  // finding rows by ID.
  EXPECT_TRUE(List()->isColumnHidden(0));
  EXPECT_TRUE(Find<QAction>("mnuFileExport")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("Search")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("Search")->text(), "Search");
  // Pending events are processed so that the resize is applied before the height is read.
  support::ProcessPendingEvents();
  EXPECT_GT(m_window->height(), criteriaHeight);
  EXPECT_TRUE(support::LayoutFaults(*m_window, QSize(1024, 768)).empty());
  // Opening again shows the criteria alone.
  m_window->OpenGB(1);
  support::ProcessPendingEvents();
  EXPECT_EQ(m_window->height(), criteriaHeight);
}

TEST_F(GBSearchTest, MalformedRecordsShowWhatTheyHold) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  Results(
      "7|t|ann\r\n"
      "8|t|bob|Algebra|7|0|UNUSED\r\n"
      "9|t|cy|Algebra|x|8|UNUSED\r\n"
      "9|t|cy|Algebra|1|2|UNUSED\n"
      "|");
  // Records split at CRLF or a lone LF. A short record fills only the cells it has, and a zero
  // maximum or a non-numeric score leaves percentage and grade empty. A duplicate ID stays a
  // separate row, and a lone bar still makes one empty row.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ID#7|ann|t||||", "ID#8|bob|t|Algebra|7/0||",
                                              "ID#9|cy|t|Algebra|x/8||",
                                              "ID#9|cy|t|Algebra|1/2|50%|F", "ID#||||||"}));
  // Every record counts toward the title, the malformed ones included.
  EXPECT_EQ(Find<QGroupBox>("ResultsFrame")->title(), "Search Results: (5 Records Found)");
}

struct EmptyCase {
  // Whether the window is set to close when a search finds nothing.
  bool closeOnNoResults;
};

class GBSearchEmptyTest : public GBSearchTest, public testing::WithParamInterface<EmptyCase> {};

// An empty result says so, offers nothing to export and leaves no earlier rows standing; the
// window closes only when the user manager asked for that.
TEST_P(GBSearchEmptyTest, NoResultsFound) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  m_window->SetCloseOnNoResults(GetParam().closeOnNoResults);
  // One row is listed first so the test can see the empty result clear it.
  Results("1|t|ann|Algebra|7|8|UNUSED");
  // Deliver yields the message boxes shown while delivering; the assertion checks that it yielded
  // a list at all.
  const auto boxes = m_harness.Deliver({{"Gradebook->Results", "", "", ""}});
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ(boxes->front().text, "No Results Found!");
  EXPECT_EQ(boxes->front().buttons, PromptButtons::Ok);
  EXPECT_FALSE(Find<QAction>("mnuFileExport")->isEnabled());
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  // The box is shown in both cases; the window is gone only when closing was asked for.
  EXPECT_EQ(m_harness.Windows().GradebookWindow() != nullptr, !GetParam().closeOnNoResults);
}

INSTANTIATE_TEST_SUITE_P(CloseOnNoResults, GBSearchEmptyTest,
                         testing::Values(EmptyCase{false}, EmptyCase{true}));

TEST_F(GBSearchTest, OneUsersGradebookSearchesEverythingAtOnceAndClosesWhenEmpty) {
  SignIn("1");
  // Opening for one user sends the search at once, from 1/1/1900 to today, for that user and with
  // no test chosen.
  m_harness.Windows().OpenGradebookFor("bob");
  m_window = m_harness.Windows().GradebookWindow();
  ASSERT_NE(m_window, nullptr);
  EXPECT_EQ(Sent(), std::vector<std::string>{"GradebookSearch|1/1/1900|" +
                                             SearchDate(QDate::currentDate()) + "|bob|||"});
  // This window is set to close on an empty result, so the empty answer below closes it.
  EXPECT_TRUE(m_window->CloseOnNoResults());
  Results("");
  EXPECT_EQ(m_harness.Windows().GradebookWindow(), nullptr);
}

TEST_F(GBSearchTest, ResultsForAClosedWindowAreDropped) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  m_window->DoSearch();
  // Closing while the search is pending gives that search up.
  Find<QAction>("mnuFileClose")->trigger();
  EXPECT_EQ(m_harness.Windows().GradebookWindow(), nullptr);
  const auto boxes = m_harness.Deliver(
      {{"Gradebook->Results", "", "1|t|ann|A|1|2|UNUSED", ""}, {"Gradebook->Results", "", "", ""}});
  ASSERT_TRUE(boxes);
  // Neither the late row nor the late empty result reaches the closed window, so not even a "No
  // Results Found!" box appears.
  EXPECT_TRUE(boxes->empty());
  m_window = Choose("mnuGradebookSearch");
  // The reopened window starts with an empty list.
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  // The search given up with the closing can be asked again.
  EXPECT_TRUE(Find<QPushButton>("Search")->isEnabled());
}

TEST_F(GBSearchTest, SortsPercentagesAsNumbersAndKeepsTheSelectionAcrossSearches) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  Results(
      "1|t|ann|A|8|8|UNUSED\r\n"
      "2|t|bob|A|9|100|UNUSED\r\n"
      "3|t|cy|A|9|8|UNUSED\r\n"
      "4|t|dee|A|0|0|Pass");
  // Sorting column 5 ascending orders by number, so 9% comes before 100% and 112%, where text
  // order would put it after them. The empty percentage of a custom score sorts last.
  List()->header()->setSortIndicator(5, Qt::AscendingOrder);
  std::vector<std::string> users;
  for (int index = 0; index < List()->topLevelItemCount(); ++index)
    users.push_back(List()->topLevelItem(index)->text(1).toStdString());
  EXPECT_EQ(users, (std::vector<std::string>{"bob", "ann", "cy", "dee"}));

  // The current row is found by its hidden ID cell.
  List()->setCurrentItem(List()->findItems("ID#3", Qt::MatchExactly, 0).value(0));
  // The new results list cy second instead of third, and the selection still lands on the row with
  // ID#3.
  Results("5|t|eve|A|1|2|UNUSED\r\n3|t|cy|A|9|8|UNUSED");
  ASSERT_NE(List()->currentItem(), nullptr);
  EXPECT_EQ(List()->currentItem()->text(0), "ID#3");
}

TEST_F(GBSearchTest, LoggingOutClosesTheSearch) {
  SignIn("1");
  m_window = Choose("mnuGradebookSearch");
  Results("1|t|ann|A|8|8|UNUSED");
  // Logging out from the test list also closes the search window.
  m_harness.Windows().TestListWindow()->findChild<QPushButton*>("Logout")->click();
  EXPECT_EQ(m_harness.Windows().GradebookWindow(), nullptr);
  EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
}  // namespace orvane::client
