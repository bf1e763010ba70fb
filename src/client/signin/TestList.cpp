/*
 * Shows the signed-in user's tests and the menus they may use. The constructor builds the list,
 * its waiting frame, the buttons and the menus, and reads the last started test. `FillTestList`
 * later fills the rows and hides the waiting frame. Starting a test saves its identifier as
 * "LastTest", asks the server for it and closes the window. Logout closes it too. `closeEvent`
 * reports either close once through `Closed`, and every menu choice becomes a signal for the
 * application to act on.
 */
#include "client/signin/TestList.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/session/Permissions.h"
#include "core/session/TestListText.h"
#include "core/transport/Commands.h"

namespace orvane::client {

namespace {

// The list opens with room for a test identifier, a test name and, below its header, about a
// dozen rows.
constexpr int kIdColumns = 12;
constexpr int kListColumns = 56;
constexpr int kListLines = 14;

}  // namespace

// The waiting frame stays shown until `FillTestList` hides it. "LastTest" is read here, before any
// rows arrive, so that `AddTest` can select that test as the list fills.
TestList::TestList(ClientSession& session)
    : QMainWindow(nullptr, kFixedWindowFlags), m_session(session) {
  setObjectName("TestList");
  setWindowTitle("Test List");
  // Qt deletes the window once it has closed, so a window is used for one signed-in session only.
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  BuildMenus();

  m_waitMsg->show();
  m_closingForTest = false;
  m_lastTest = m_session.GetSetting("LastTest");
  // In workstation-identity mode there is no password to change, so the item is hidden.
  m_changePassword->setVisible(!m_session.State().UseNTAuth);
  // This runs after `BuildMenus`, so the admin items exist when they are checked. The menu shows
  // only with the AdminTools permission and at least one visible item.
  m_adminMenu->menuAction()->setVisible(m_session.HasPermission(orvane::Permission::AdminTools) &&
                                        HasShownItem(*m_adminMenu));
}

bool TestList::HasShownItem(const QMenu& menu) {
  const QList<QAction*> items = menu.actions();
  // Separators do not count: a menu whose items are all hidden, with only its separator left, is
  // treated as empty.
  return std::any_of(items.begin(), items.end(),
                     [](const QAction* item) { return !item->isSeparator() && item->isVisible(); });
}

void TestList::BuildControls() {
  auto* central = new QWidget;
  auto* grid = new QGridLayout;
  m_testList = new QTreeWidget;
  m_testList->setObjectName("TestList");
  m_testList->setColumnCount(2);
  m_testList->setHeaderLabels({"TestID", "Test Name"});
  m_testList->setRootIsDecorated(false);
  m_testList->setSelectionMode(QAbstractItemView::SingleSelection);
  const int charWidth = m_testList->fontMetrics().averageCharWidth();
  const int lineHeight = m_testList->fontMetrics().lineSpacing();
  // The identifier column starts 12 average characters wide, and the list is at least 56
  // characters by 14 lines.
  m_testList->header()->resizeSection(0, charWidth * kIdColumns);
  m_testList->setMinimumSize(charWidth * kListColumns, lineHeight * kListLines);
  m_testList->setAccessibleName("Tests");
  m_testList->setAccessibleDescription(
      "The tests you may take; Enter or a double-click starts the selected one");
  // Enter and a double-click start the selected test. Activation is not used, since some
  // desktops activate an item with a single click and a test would start by accident.
  m_testList->installEventFilter(this);
  // Enter is handled in `eventFilter`; only the double-click is connected here.
  connect(m_testList, &QTreeWidget::itemDoubleClicked, this, &TestList::StartFromList);
  grid->addWidget(m_testList, 0, 0);

  // The waiting frame lies over the list until the list arrives.
  m_waitMsg = new QGroupBox("Waiting for data...");
  m_waitMsg->setObjectName("WaitMsg");
  m_waitMsg->setAutoFillBackground(true);
  auto* waitLayout = new QVBoxLayout(m_waitMsg);
  m_wMsg = new QLabel("Waiting for test list. Please Wait...");
  m_wMsg->setObjectName("WMsg");
  m_waitMsg->setAccessibleName("Waiting for data");
  m_waitMsg->setAccessibleDescription("The list of tests is on its way from the server");
  m_wMsg->setAccessibleName("Waiting");
  m_wMsg->setAccessibleDescription("What the window waits for");
  waitLayout->addWidget(m_wMsg, 0, Qt::AlignCenter);
  // The frame shares grid cell (0,0) with the list, so it is drawn centred over the list.
  grid->addWidget(m_waitMsg, 0, 0, Qt::AlignCenter);

  m_start = new QPushButton("&Start Test");
  m_start->setObjectName("Start");
  m_logout = new QPushButton("&Logout");
  m_logout->setObjectName("Logout");
  m_start->setAccessibleName("Start Test");
  m_start->setAccessibleDescription("Starts the selected test");
  m_logout->setAccessibleName("Logout");
  m_logout->setAccessibleDescription("Signs you out and returns to the sign-in window");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_start);
  buttons->addWidget(m_logout);

  auto* layout = new QVBoxLayout(central);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setCentralWidget(central);
  m_testList->setFocus();

  connect(m_start, &QPushButton::clicked, this, &TestList::StartTest);
  // The Logout button only closes the window. `m_closingForTest` is still false then, so
  // `Closed(false)` follows.
  connect(m_logout, &QPushButton::clicked, this, &TestList::close);
}

void TestList::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  QAction* chat = file->addAction("&Chat");
  chat->setObjectName("mnuChat");
  connect(chat, &QAction::triggered, this, &TestList::ChatRequested);
  QAction* logout = file->addAction("&Logout");
  logout->setObjectName("mnuLogOut");
  connect(logout, &QAction::triggered, this, &TestList::close);

  QMenu* gradebook = menuBar()->addMenu("&Gradebook");
  gradebook->setObjectName("mnuGradebook");
  QAction* myScores = gradebook->addAction("My &Scores");
  myScores->setObjectName("mnuMyScores");
  connect(myScores, &QAction::triggered, this, &TestList::MyScoresRequested);

  m_adminMenu = menuBar()->addMenu("&Admin Tools");
  m_adminMenu->setObjectName("mnuAdmin");
  m_adminMenu->menuAction()->setObjectName("mnuAdmin");
  QAction* userManager = m_adminMenu->addAction("&User Manager");
  userManager->setObjectName("mnuAdminUsers");
  connect(userManager, &QAction::triggered, this, &TestList::UserManagerRequested);
  QAction* serverView = m_adminMenu->addAction("Server &View by Test");
  serverView->setObjectName("mnuAdminByTest");
  connect(serverView, &QAction::triggered, this, &TestList::ViewSelectedTest);
  QAction* gradebookSearch = m_adminMenu->addAction("&Gradebook Search");
  gradebookSearch->setObjectName("mnuGradebookSearch");
  connect(gradebookSearch, &QAction::triggered, this, &TestList::GradebookSearchRequested);
  m_adminMenu->addSeparator();
  QAction* helpdeskManager = m_adminMenu->addAction("&Helpdesk Manager");
  helpdeskManager->setObjectName("mnuHelpdeskMan");
  connect(helpdeskManager, &QAction::triggered, this, &TestList::HelpDeskManagerRequested);

  m_changePassword = menuBar()->addAction("&Change Password");
  m_changePassword->setObjectName("mnuChangePassword");
  connect(m_changePassword, &QAction::triggered, this, &TestList::ChangePassword);
}

// The selection is saved as its identifier text, because `clear()` deletes the old items. The
// current row is chosen in this order: the identifier that was selected before the refill, then
// the "LastTest" row that `AddTest` picked, then the first row. For example, with "T2" selected
// and "T5" as the last test, the refill ends on "T2". If "T2" is no longer listed it ends on "T5",
// and if neither is listed it ends on the first row.
void TestList::FillTestList(const std::string& data) {
  const QTreeWidgetItem* selected = m_testList->currentItem();
  const QString remembered = selected != nullptr ? selected->text(0) : QString();
  m_testList->clear();
  for (const orvane::TestListEntry& entry : orvane::ReadTestList(data)) {
    AddTest(entry.id, entry.name);
  }
  if (!remembered.isEmpty()) {
    if (QTreeWidgetItem* row = FindRow(remembered)) m_testList->setCurrentItem(row);
  }
  if (m_testList->currentItem() == nullptr && m_testList->topLevelItemCount() > 0) {
    m_testList->setCurrentItem(m_testList->topLevelItem(0));
  }
  // Identifiers show whole, but never push the names out of a window that does not grow.
  m_testList->resizeColumnToContents(0);
  // The first column is capped at half the viewport. For example, with a 600 px viewport and
  // identifiers needing 400 px, the column is set to 300 px.
  m_testList->header()->resizeSection(
      0, std::min(m_testList->header()->sectionSize(0), m_testList->viewport()->width() / 2));
  m_waitMsg->hide();
}

void TestList::AddTest(const std::string& id, const std::string& name) {
  auto* row = new QTreeWidgetItem(m_testList, {FromWire(id), FromWire(name)});
  // If several rows carry the last test's identifier, the last one added becomes current.
  if (!m_lastTest.isEmpty() && row->text(0) == m_lastTest) {
    m_testList->setCurrentItem(row);
    m_testList->scrollToItem(row);
  }
}

// Only top-level rows are searched, and the first row with a matching identifier is returned.
QTreeWidgetItem* TestList::FindRow(const QString& id) const {
  for (int i = 0; i < m_testList->topLevelItemCount(); ++i) {
    if (m_testList->topLevelItem(i)->text(0) == id) return m_testList->topLevelItem(i);
  }
  return nullptr;
}

QStringList TestList::TestNames() const {
  QStringList names;
  for (int i = 0; i < m_testList->topLevelItemCount(); ++i) {
    names.append(m_testList->topLevelItem(i)->text(1));
  }
  return names;
}

void TestList::SetWaitingText(const QString& text) {
  m_wMsg->setText(text);
}

void TestList::EnableSessionItems(bool enabled) {
  m_start->setEnabled(enabled);
  m_logout->setEnabled(enabled);
  m_changePassword->setEnabled(enabled);
}

// With nothing selected, nothing is sent. `m_closingForTest` must be set before `close()`, or
// `closeEvent` would report an ordinary logout instead of a test start.
void TestList::StartTest() {
  const QTreeWidgetItem* row = m_testList->currentItem();
  if (row == nullptr) return;
  const QString id = row->text(0);
  // Saving the identifier makes the next list window open with this test selected.
  m_session.SetSetting("LastTest", id);
  m_session.SendData(orvane::kGetTestCommand, ToWire(id), "");
  hide();
  m_closingForTest = true;
  close();
}

void TestList::ViewSelectedTest() {
  // With no test selected there is no test to view.
  const QTreeWidgetItem* row = m_testList->currentItem();
  if (row == nullptr) return;
  emit ServerViewRequested(ToWire(row->text(0)));
}

void TestList::StartFromList() {
  // Enter and double-click do what the button does, and only while it may be pressed.
  if (m_start->isEnabled()) StartTest();
}

bool TestList::eventFilter(QObject* watched, QEvent* event) {
  // Both the main Return key and the keypad Enter key start the test. Returning true consumes the
  // key, so the tree does not handle it as well.
  if (watched == m_testList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      StartFromList();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// All three session items stay disabled until someone calls `EnableSessionItems(true)`.
void TestList::ChangePassword() {
  emit ChangePasswordRequested();
  EnableSessionItems(false);
}

// Every close is accepted, but `m_closed` makes sure `Closed` is emitted only once, even if the
// window receives a second close.
void TestList::closeEvent(QCloseEvent* event) {
  event->accept();
  if (m_closed) return;
  m_closed = true;
  emit Closed(m_closingForTest);
}

}  // namespace orvane::client
