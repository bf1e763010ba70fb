/*
 * Runs a gradebook search window. The user picks a date range, a test and, in permission mode 1, a
 * user; DoSearch sends the query. The reply comes in through ProcessResults, which turns the
 * records into rows, shows them in a sortable list and enables Export. m_rows keeps the rows in
 * arrival order and each item stores its index into m_rows, so after a sort ListedRows returns the
 * rows in on-screen order for the export file. OpenGB resets the criteria on each opening, and
 * closeEvent empties the results and gives up a pending search.
 */
#include "client/gradebook/GBSearch.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "client/gradebook/ExportFile.h"
#include "client/platform/Prompter.h"
#include "client/platform/SpreadsheetLauncher.h"
#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/gradebook/GradebookExport.h"
#include "core/gradebook/GradebookRecord.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// The order matches the header labels in BuildResults and the cell order in ShowRows; changing one
// means changing the others.
enum Column {
  kIdColumn,
  kUserColumn,
  kTimestampColumn,
  kTestColumn,
  kScoreColumn,
  kPercentColumn,
  kGradeColumn
};

// The result list opens with room for these many characters of each column and a dozen rows,
// which together with the criteria fits a 1024x768 screen.
constexpr int kColumnChars[] = {0, 16, 25, 24, 10, 6, 6};
constexpr int kListLines = 12;
// A reset search starts seven days before today and ends today.
constexpr int kDaysBack = 7;
// Holds each item's index into m_rows, stored on the hidden ID column.
constexpr int kRowIndexRole = Qt::UserRole;

// Percentages and scores sort as numbers; a cell without a number sorts after those with one.
class ScoreItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;

  // Scores "9" and "10" sort as the numbers 9 and 10, so "9" comes first, whereas a text
  // comparison puts "10" first. A cell with a number comes before one without; equal numbers, or
  // two cells without one, fall back to comparing text.
  bool operator<(const QTreeWidgetItem& other) const override {
    // An item outside a tree compares by column 0.
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    if (column != kScoreColumn && column != kPercentColumn)
      return QTreeWidgetItem::operator<(other);
    const std::optional<double> mine = orvane::CellNumber(text(column).toStdString());
    const std::optional<double> theirs = orvane::CellNumber(other.text(column).toStdString());
    if (mine && theirs && *mine != *theirs) return *mine < *theirs;
    if (mine.has_value() != theirs.has_value()) return mine.has_value();
    return text(column) < other.text(column);
  }
};

// The workstation's short date, but always with the whole year, so 1900 never reads as 2000.
QString DateFormat() {
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  // For example, "M/d/yy" becomes "M/d/yyyy"; a format that already contains "yyyy" is left as it
  // is.
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return format;
}

QDateEdit* DatePicker(const char* name, const QString& accessibleName, const QString& description) {
  auto* picker = new QDateEdit;
  picker->setObjectName(name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(DateFormat());
  // The earliest date allowed is the first day of 1900, which the four-digit year keeps readable.
  picker->setMinimumDate(QDate(1900, 1, 1));
  picker->setAccessibleName(accessibleName);
  picker->setAccessibleDescription(description);
  // The typed date is edited in the picker's own line, which a screen reader names apart.
  if (auto* line = picker->findChild<QLineEdit*>()) {
    line->setAccessibleName(picker->accessibleName());
    line->setAccessibleDescription(picker->accessibleDescription());
  }
  return picker;
}

orvane::CalendarDate CalendarDateOf(const QDate& date) {
  return orvane::CalendarDate{date.year(), date.month(), date.day()};
}

}  // namespace

GBSearch::GBSearch(ClientSession& session, ListedTests listedTests,
                   SpreadsheetLauncher& spreadsheet)
    : QMainWindow(nullptr, kFixedWindowFlags),
      m_session(session),
      m_listedTests(std::move(listedTests)),
      m_spreadsheet(spreadsheet) {
  setObjectName("GBSearch");
  setWindowTitle("Gradebook Search");
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  // Results are built first so that their size hint can set the width of the criteria.
  QWidget* results = BuildResults();
  QWidget* criteria = BuildCriteria();
  // Both heights keep the width of the full window.
  criteria->setMinimumWidth(results->sizeHint().width());
  layout->addWidget(criteria);
  layout->addWidget(results);
  setCentralWidget(central);
  BuildMenus();
  // The window takes the size its content needs: criteria only, or criteria and results.
  this->layout()->setSizeConstraint(QLayout::SetFixedSize);
  ShowResultsFrame(false);
}

QWidget* GBSearch::BuildCriteria() {
  auto* frame = new QGroupBox("Search Criteria");
  frame->setObjectName("CriteriaFrame");
  frame->setAccessibleName("Search Criteria");
  frame->setAccessibleDescription("Which scores to search for");
  m_startDate = DatePicker("StartDate", "Start Date", "The first day whose scores are searched");
  m_endDate = DatePicker("EndDate", "End Date", "The last day whose scores are searched");
  m_testID = new QComboBox;
  m_testID->setObjectName("TestID");
  m_testID->setEditable(true);
  // A test name can be typed that is not in the list; it is sent as it stands and not added to the
  // list.
  m_testID->setInsertPolicy(QComboBox::NoInsert);
  m_testID->setAccessibleName("Test");
  m_testID->setAccessibleDescription("The test whose scores are searched; empty for every test");
  m_sUser = new QLineEdit;
  m_sUser->setObjectName("sUser");
  m_sUser->setAccessibleName("User");
  m_sUser->setAccessibleDescription("The user whose scores are searched; empty for every user");
  m_search = new QPushButton("&Search");
  m_search->setObjectName("Search");
  m_search->setAccessibleName("Search");
  m_search->setAccessibleDescription("Asks the server for the scores that match");
  connect(m_search, &QPushButton::clicked, this, &GBSearch::DoSearch);

  auto* form = new QFormLayout;
  auto* startLabel = new QLabel("Start Date:");
  auto* endLabel = new QLabel("End Date:");
  auto* testLabel = new QLabel("Test:");
  m_userLabel = new QLabel("User:");
  form->addRow(startLabel, m_startDate);
  form->addRow(endLabel, m_endDate);
  form->addRow(testLabel, m_testID);
  form->addRow(m_userLabel, m_sUser);
  auto* layout = new QHBoxLayout(frame);
  layout->addLayout(form, 1);
  layout->addWidget(m_search, 0, Qt::AlignBottom);
  return frame;
}

QWidget* GBSearch::BuildResults() {
  m_resultsFrame = new QGroupBox("Search Results");
  m_resultsFrame->setObjectName("ResultsFrame");
  m_resultsFrame->setAccessibleName("Search Results");
  m_resultsFrame->setAccessibleDescription("The scores the last search found");
  m_scoresView = new QTreeWidget;
  m_scoresView->setObjectName("ScoresView");
  m_scoresView->setColumnCount(7);
  m_scoresView->setHeaderLabels({"ID", "User", "Timestamp", "Test", "Score", "%", "Grade"});
  // The ID column stays hidden but serves as the key that brings back the selection in ShowRows.
  m_scoresView->setColumnHidden(kIdColumn, true);
  m_scoresView->setRootIsDecorated(false);
  m_scoresView->setSelectionMode(QAbstractItemView::SingleSelection);
  m_scoresView->setAccessibleName("Scores");
  m_scoresView->setAccessibleDescription(
      "Each score found: user, time, test, score, percentage and grade; a click on a heading "
      "sorts by that column");
  QHeaderView* header = m_scoresView->header();
  const int charWidth = m_scoresView->fontMetrics().averageCharWidth();
  int width = 0;
  // Widths start at the User column, so the ID column's 0 is never used. At 7 px per character the
  // six columns take 87 characters, 609 px, and the list is at least 637 px wide with the four
  // spare characters.
  for (int column = kUserColumn; column <= kGradeColumn; ++column) {
    header->resizeSection(column, charWidth * kColumnChars[column]);
    width += header->sectionSize(column);
  }
  m_scoresView->setMinimumSize(width + charWidth * 4,
                               m_scoresView->fontMetrics().lineSpacing() * kListLines);
  // The rows keep the order they arrived in until a heading is clicked.
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  connect(header, &QHeaderView::sortIndicatorChanged, m_scoresView,
          [this](int column, Qt::SortOrder order) {
            // A column of -1 means no sort, so nothing is sorted for it.
            if (column >= 0) m_scoresView->sortItems(column, order);
          });
  auto* layout = new QVBoxLayout(m_resultsFrame);
  layout->addWidget(m_scoresView);
  return m_resultsFrame;
}

void GBSearch::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  m_export = file->addAction("&Export");
  m_export->setObjectName("mnuFileExport");
  // Export stays disabled until a search returns rows.
  m_export->setEnabled(false);
  connect(m_export, &QAction::triggered, this, &GBSearch::mnuFileExport_Click);
  file->addSeparator();
  QAction* closeItem = file->addAction("&Close");
  closeItem->setObjectName("mnuFileClose");
  connect(closeItem, &QAction::triggered, this, &GBSearch::close);
}

// Every opening resets the criteria and reloads the test list, so nothing typed earlier carries
// over.
void GBSearch::OpenGB(int gbPermMode) {
  m_gbPermMode = gbPermMode;
  ResetSearch();
  PopulateTestID();
  show();
  raise();
  activateWindow();
}

void GBSearch::ResetSearch() {
  ShowResultsFrame(false);
  const QDate today = QDate::currentDate();
  m_startDate->setDate(today.addDays(-kDaysBack));
  m_endDate->setDate(today);
  m_testID->setCurrentText(QString());
  // Mode 0 fixes the user to the signed-in name and locks the field, and mode 1 clears and unlocks
  // it; any other mode leaves the field as it was.
  if (m_gbPermMode == 0) {
    m_sUser->setText(FromWire(m_session.State().Username));
    m_sUser->setEnabled(false);
    m_userLabel->setEnabled(false);
  } else if (m_gbPermMode == 1) {
    m_sUser->clear();
    m_sUser->setEnabled(true);
    m_userLabel->setEnabled(true);
  }
}

void GBSearch::PopulateTestID() {
  m_testID->clear();
  // The test names come from the m_listedTests callable each time, then the text is cleared so no
  // test is chosen.
  m_testID->addItems(m_listedTests());
  m_testID->setCurrentText(QString());
}

void GBSearch::SetUser(const QString& userName) {
  m_sUser->setText(userName);
}

void GBSearch::SetStartDate(orvane::CalendarDate date) {
  m_startDate->setDate(QDate(date.year, date.month, date.day));
}

void GBSearch::DoSearch() {
  // A user name never holds "|", which would move the fields after it.
  QString user = m_sUser->text();
  user.remove('|');
  const orvane::GradebookQuery query{orvane::WriteSearchDate(CalendarDateOf(m_startDate->date())),
                                     orvane::WriteSearchDate(CalendarDateOf(m_endDate->date())),
                                     ToWire(user), ToWire(m_testID->currentText())};
  // The query carries dates, user and test as the core writes them, and the third argument is
  // empty.
  m_session.SendData(orvane::kGradebookSearchCommand, orvane::WriteGradebookQuery(query), "");
  // The button stays disabled until ProcessResults or closeEvent enables it again, so only one
  // search is awaited at a time.
  m_search->setEnabled(false);
  m_search->setText("Searching...");
}

void GBSearch::ProcessResults(const std::string& results) {
  m_search->setEnabled(true);
  m_search->setText("Search");
  const std::vector<orvane::GradebookRecord> records = orvane::ReadGradebookResults(results);
  if (records.empty()) {
    // The rows of an earlier search would read as this search's; they go.
    ShowRows({});
    ShowResultsFrame(false);
    m_resultsFrame->setTitle("Search Results");
    m_export->setEnabled(false);
    m_session.Prompts().Inform("No Results Found!");
    // The message is shown first; the window closes afterwards only when m_closeOnNoResults is
    // set.
    if (m_closeOnNoResults) close();
    return;
  }
  std::vector<orvane::GradebookRow> rows;
  rows.reserve(records.size());
  for (const orvane::GradebookRecord& record : records)
    rows.push_back(orvane::GradebookRowOf(record));
  ShowResultsFrame(true);
  ShowRows(rows);
  m_export->setEnabled(true);
  // The caption is built from the number of records.
  m_resultsFrame->setTitle(FromWire(orvane::ResultsCaption(records.size())));
}

void GBSearch::ShowRows(const std::vector<orvane::GradebookRow>& rows) {
  const QTreeWidgetItem* selected = m_scoresView->currentItem();
  // The selection is remembered by the key in the hidden ID column, because the items are
  // destroyed by clear.
  const QString selectedKey = selected != nullptr ? selected->text(kIdColumn) : QString();
  m_scoresView->clear();
  m_rows = rows;
  QList<QTreeWidgetItem*> items;
  for (std::size_t index = 0; index < m_rows.size(); ++index) {
    const orvane::GradebookRow& row = m_rows[index];
    auto* item = new ScoreItem(QStringList{
        FromWire(row.key), FromWire(row.userName), FromWire(row.timestamp), FromWire(row.test),
        FromWire(row.score), FromWire(row.percent), FromWire(row.grade)});
    // The arrival index stays with the item through any sort, so ListedRows can find its row in
    // m_rows.
    item->setData(kIdColumn, kRowIndexRole, static_cast<qulonglong>(index));
    items.append(item);
  }
  m_scoresView->addTopLevelItems(items);
  // The sort the user last chose is applied again, so new results arrive already in that order.
  const int sortColumn = m_scoresView->header()->sortIndicatorSection();
  if (sortColumn >= 0 && sortColumn < m_scoresView->columnCount()) {
    m_scoresView->sortItems(sortColumn, m_scoresView->header()->sortIndicatorOrder());
  }
  // With no earlier selection, or a key that is no longer listed, no item is made current.
  if (selectedKey.isEmpty()) return;
  const QList<QTreeWidgetItem*> same =
      m_scoresView->findItems(selectedKey, Qt::MatchExactly, kIdColumn);
  if (!same.isEmpty()) m_scoresView->setCurrentItem(same.constFirst());
}

std::vector<orvane::GradebookRow> GBSearch::ListedRows() const {
  std::vector<orvane::GradebookRow> rows;
  // Walks the items in on-screen order; an index outside m_rows is skipped.
  for (int position = 0; position < m_scoresView->topLevelItemCount(); ++position) {
    const auto index =
        m_scoresView->topLevelItem(position)->data(kIdColumn, kRowIndexRole).toULongLong();
    if (index < m_rows.size()) rows.push_back(m_rows[index]);
  }
  return rows;
}

void GBSearch::ShowResultsFrame(bool shown) {
  m_resultsFrame->setVisible(shown);
}

void GBSearch::mnuFileExport_Click() {
  Prompter& prompts = m_session.Prompts();
  // The file is tab-separated text, named so: a spreadsheet opens it as a table, and no program
  // is misled into reading it as a workbook.
  const QString path = prompts.AskSaveFileName(SaveFileQuestion{
      "Export Gradebook", "Tab-separated text (*.tsv)", "*.tsv", "tsv", "GradebookExport.tsv"});
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) &&
      prompts.AskYesNoCancel("File " + path + " exists, overwrite it?") != PromptAnswer::Yes) {
    return;
  }
  // The rows are wire text already: the file gets their 8-bit characters as they are.
  std::optional<PlatformError> failure =
      ReplaceFileContent(path, orvane::GradebookExportText(ListedRows()));
  SpreadsheetStart spreadsheet;
  // The spreadsheet is opened only after the file has been written, and an error from starting it
  // is reported like a write error.
  if (!failure) {
    spreadsheet = m_spreadsheet.Open(path);
    failure = spreadsheet.error;
  }
  if (failure) {
    prompts.Inform("Error in Export:" + QString::number(failure->number) + " " +
                   failure->description);
    return;
  }
  // Without a spreadsheet program the export still counts as done; the message tells the user how
  // to open the file.
  prompts.Inform(spreadsheet.found
                     ? "The gradebook was written to " + path + "."
                     : "The gradebook was written to " + path +
                           ". No spreadsheet program was found to open it: open the file in "
                           "one (it is tab-separated text), or install LibreOffice Calc.",
                 "Export Gradebook", PromptIcon::Information);
}

void GBSearch::closeEvent(QCloseEvent* event) {
  // What the window shows does not outlive its closing; a search still awaited is given up, so
  // the window opens ready to search again.
  ShowRows({});
  m_resultsFrame->setTitle("Search Results");
  m_export->setEnabled(false);
  m_search->setEnabled(true);
  m_search->setText("&Search");
  event->accept();
}

}  // namespace orvane::client
