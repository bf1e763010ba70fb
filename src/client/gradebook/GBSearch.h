#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "core/gradebook/GradebookQuery.h"
#include "core/gradebook/GradebookRows.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvane::client {

class ClientSession;
class SpreadsheetLauncher;

/// The search through the scores the server keeps (the window "Gradebook Search"): asks the
/// server for the scores of a date range, a user and a test, lists them with their percentage and
/// grade, and exports the list to a file. One instance serves the whole run; closing it hides it
/// and discards the list, and results that come for a closed window are dropped. The list's items
/// point into the rows as received, so sorting by any heading and exporting in the shown order
/// keep the bytes the server sent. The test choices are the names the open test list shows,
/// handed in by the application, since this window knows no other window.
class GBSearch : public QMainWindow {
  Q_OBJECT

 public:
  /// The names of the tests the open test list shows, in list order; none while no test list
  /// is open.
  using ListedTests = std::function<QStringList()>;

  GBSearch(ClientSession& session, ListedTests listedTests, SpreadsheetLauncher& spreadsheet);

  /// Opens the window in a mode: 0 the signed-in user's own scores, 1 any user's.
  void OpenGB(int gbPermMode);
  /// Today's week, no test, and the user field as the mode has it; the window shrinks to the
  /// criteria.
  void ResetSearch();
  /// The test choices: the names of the test list while it is open, else none.
  void PopulateTestID();
  /// Sends the search and waits for its results with the button disabled.
  void DoSearch();
  /// The data of "Gradebook->Results"; results for a closed window are dropped.
  void ProcessResults(const std::string& results);

  void SetUser(const QString& userName);
  void SetStartDate(orvane::CalendarDate date);
  /// Once set, a search without results closes the window.
  void SetCloseOnNoResults(bool close) { m_closeOnNoResults = close; }
  bool CloseOnNoResults() const { return m_closeOnNoResults; }
  /// Whether the window is open (shown and not closed).
  bool IsOpen() const { return isVisible(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildCriteria();
  QWidget* BuildResults();
  void BuildMenus();
  void ShowRows(const std::vector<orvane::GradebookRow>& rows);
  /// The listed rows in the order the list shows them.
  std::vector<orvane::GradebookRow> ListedRows() const;
  void mnuFileExport_Click();
  /// Shows or hides the results below the criteria; the window takes the height that needs.
  void ShowResultsFrame(bool shown);

  ClientSession& m_session;
  ListedTests m_listedTests;
  SpreadsheetLauncher& m_spreadsheet;
  int m_gbPermMode = 0;
  bool m_closeOnNoResults = false;
  /// The rows of the last result, as received; list items refer to them by index.
  std::vector<orvane::GradebookRow> m_rows;

  QDateEdit* m_startDate = nullptr;
  QDateEdit* m_endDate = nullptr;
  QComboBox* m_testID = nullptr;
  QLabel* m_userLabel = nullptr;
  QLineEdit* m_sUser = nullptr;
  QPushButton* m_search = nullptr;
  QGroupBox* m_resultsFrame = nullptr;
  QTreeWidget* m_scoresView = nullptr;
  QAction* m_export = nullptr;
};

}  // namespace orvane::client
