/*
 * Builds and runs the administrator's live user list: a tree of user rows fed by the server's
 * user-manager subscription, a check box and a search box that replace that subscription, and menu
 * actions that send add, edit, delete and chat commands for the selected row. Every subscription
 * change goes through Subscribe, which empties the rows before sending, so the list is rebuilt
 * from the reports that follow. Reports reach the tree through m_rows, which is built over the
 * tree once BuildControls has made it. After any change UpdateMenuStates reads the selected row's
 * name and score cells to decide what the menus allow. Closing ends the subscription once and
 * emits Closed.
 */
#include "client/admin/admUserMan.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/chat/ChannelName.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// The list opens with room for a display name, a test, a last action and about fifteen rows.
constexpr int kListColumns = 110;
constexpr int kListLines = 16;

// The first three tree columns by position: the hidden user name that keys each row, the display
// name, and the score count that feeds the menu states.
enum Column { kNameColumn, kUserColumn, kScoresColumn };

}  // namespace

admUserMan::admUserMan(ClientSession& session)
    : QMainWindow(nullptr, Qt::Window), m_session(session) {
  setObjectName("admUserMan");
  setWindowTitle("User Manager");
  // Closing destroys the window, so closeEvent is the last place where the subscription can be
  // ended.
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  BuildMenus();
  // Order matters: m_rows binds to the tree made by BuildControls, and UpdateMenuStates needs the
  // actions from BuildMenus, which it disables while no row is selected.
  m_rows = std::make_unique<FeedListRows<orvane::UserManagerRow>>(*m_users);
  UpdateMenuStates();
}

void admUserMan::BuildControls() {
  auto* central = new QWidget;
  m_showActiveOnly = new QCheckBox("Show Active Users Only");
  m_showActiveOnly->setObjectName("ShowActiveOnly");
  m_showActiveOnly->setAccessibleName("Show Active Users Only");
  m_showActiveOnly->setAccessibleDescription("Lists only the users who are connected");
  m_uSearch = new QLineEdit;
  m_uSearch->setObjectName("USearch");
  m_uSearch->setAccessibleName("User Search");
  m_uSearch->setAccessibleDescription("A part of the user names or aliases to search for");
  m_userSearch = new QPushButton("Search");
  m_userSearch->setObjectName("UserSearch");
  m_userSearch->setAccessibleName("Search");
  m_userSearch->setAccessibleDescription("Lists the users whose name or alias holds the text");
  auto* searchLabel = new QLabel("User Search:");
  searchLabel->setBuddy(m_uSearch);

  m_users = new QTreeWidget;
  m_users->setObjectName("Users");
  // The column count comes from the row type and has to match the seven header labels that follow.
  m_users->setColumnCount(static_cast<int>(orvane::UserManagerRow::kColumns));
  m_users->setHeaderLabels({"UserName", "User", "Scores", "Active?", "Test", "#", "Last Action"});
  // The user name is the row's key; the list shows the display name instead.
  m_users->setColumnHidden(kNameColumn, true);
  m_users->setRootIsDecorated(false);
  m_users->setUniformRowHeights(true);
  m_users->setSelectionMode(QAbstractItemView::SingleSelection);
  const int charWidth = m_users->fontMetrics().averageCharWidth();
  // "User", "Scores", "Active?", "Test", "#"; "Last Action" takes the rest.
  SizeColumns(*m_users, kUserColumn, {30, 9, 10, 20, 5});
  // The minimum size is 110 average character widths by 16 line heights.
  m_users->setMinimumSize(charWidth * kListColumns,
                          m_users->fontMetrics().lineSpacing() * kListLines);
  m_users->setAccessibleName("Users");
  m_users->setAccessibleDescription(
      "The users the server reports, with their score count, whether they are connected, their "
      "test, question and last action; not connected first");
  // Sorted by "Active?" from the start; a click on a header sorts by its column.
  m_users->setSortingEnabled(true);
  m_users->sortByColumn(orvane::UserManagerRow::kActiveColumn, Qt::AscendingOrder);
  // Each change of selection rechecks what the menus offer.
  connect(m_users, &QTreeWidget::itemSelectionChanged, this, &admUserMan::UpdateMenuStates);

  m_chat = new QPushButton("&Chat");
  m_chat->setObjectName("Chat");
  m_chat->setAccessibleName("Chat");
  m_chat->setAccessibleDescription("Opens a private chat with the selected user");

  auto* search = new QHBoxLayout;
  search->addWidget(m_showActiveOnly);
  search->addStretch();
  search->addWidget(searchLabel);
  search->addWidget(m_uSearch);
  search->addWidget(m_userSearch);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_chat);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(search);
  layout->addWidget(m_users, 1);
  layout->addLayout(buttons);
  setCentralWidget(central);

  connect(m_showActiveOnly, &QCheckBox::toggled, this, &admUserMan::ShowActiveOnly_Click);
  connect(m_userSearch, &QPushButton::clicked, this, &admUserMan::UserSearch_Click);
  // Pressing Return in the search box searches just as the button does.
  connect(m_uSearch, &QLineEdit::returnPressed, this, &admUserMan::UserSearch_Click);
  connect(m_chat, &QPushButton::clicked, this, &admUserMan::Chat_Click);
}

void admUserMan::BuildMenus() {
  QMenu* user = menuBar()->addMenu("&User");
  user->setObjectName("mnuUser");
  m_userAdd = user->addAction("&Add User");
  m_userAdd->setObjectName("mnuUserAdd");
  m_userEdit = user->addAction("&Edit User");
  m_userEdit->setObjectName("mnuUserEdit");
  m_userDelete = user->addAction("Delete User");
  m_userDelete->setObjectName("mnuUserDelete");
  m_gradebookUser = menuBar()->addAction("&Gradebook");
  m_gradebookUser->setObjectName("mnuGradebookUser");

  connect(m_userAdd, &QAction::triggered, this,
          [this] { m_session.SendData(orvane::kAdminUserEditCommand, orvane::kNewUserKey, ""); });
  connect(m_userEdit, &QAction::triggered, this, &admUserMan::mnuUserEdit_Click);
  connect(m_userDelete, &QAction::triggered, this, &admUserMan::mnuUserDelete_Click);
  connect(m_gradebookUser, &QAction::triggered, this, &admUserMan::mnuGradebookUser_Click);
}

void admUserMan::ConnectToUM() {
  // Only the first call subscribes: the flag is raised before the box is ticked, so the toggled
  // signal sends the active-only subscription. Later calls only bring the window forward.
  if (!m_shown) {
    m_shown = true;
    m_listenOnToggle = true;
    // Ticking the box sends the one subscription to the connected users.
    m_showActiveOnly->setChecked(true);
    m_uSearch->clear();
  }
  show();
  raise();
  activateWindow();
}

void admUserMan::ShowActiveOnly_Click(bool ticked) {
  // Ignores the toggles this class makes itself, both before the first showing and during a
  // search.
  if (!m_listenOnToggle) return;
  // Ticked sends the active-only filter; unticked sends an empty filter. Either way the data is
  // empty.
  Subscribe(ticked ? orvane::kListenActiveOnlyFilter : "", "");
}

void admUserMan::UserSearch_Click() {
  // The box is unticked without sending the subscription its untick would send.
  m_listenOnToggle = false;
  m_showActiveOnly->setChecked(false);
  m_listenOnToggle = true;
  // The typed text is sent as the data in wire form; an empty box still sends the search filter,
  // with empty text.
  Subscribe(orvane::kListenSearchFilter, ToWire(m_uSearch->text()));
}

void admUserMan::Subscribe(const char* filter, const std::string& data) {
  // The list restarts empty, and rows return as the server reports them under the new filter.
  ClearRows();
  m_session.SendData(orvane::kAdminListenUserManagerCommand, filter, data);
}

void admUserMan::ClearRows() {
  m_rows->Clear();
  UpdateMenuStates();
}

void admUserMan::PhraseUserManagerData(const std::string& kind, const std::string& data) {
  if (m_rows->Apply(orvane::ReadFeedKind(kind),
                    orvane::ShowUserManagerRecord(orvane::ReadUserManagerRecord(data)))) {
    // Menus are rechecked only when Apply reports a change, since a removed or updated row may be
    // the selected one.
    UpdateMenuStates();
  }
}

std::string admUserMan::SelectedUser() const {
  const QList<QTreeWidgetItem*> selected = m_users->selectedItems();
  // With single selection at most one item is selected; the key comes from the hidden name column,
  // not the display name.
  return selected.isEmpty() ? std::string() : ToWire(selected.first()->text(kNameColumn));
}

void admUserMan::UpdateMenuStates() {
  const QList<QTreeWidgetItem*> selected = m_users->selectedItems();
  // A default-built UserMenuStates stands for no selection.
  orvane::UserMenuStates states;
  if (!selected.isEmpty()) {
    states = orvane::UserMenuStatesFor(ToWire(selected.first()->text(kNameColumn)),
                                       ToWire(selected.first()->text(kScoresColumn)));
  }
  // Add and Chat are never disabled here: Add needs no row, and Chat checks the selection itself.
  m_userEdit->setEnabled(states.editUser);
  m_userDelete->setEnabled(states.deleteUser);
  m_gradebookUser->setEnabled(states.gradebook);
}

void admUserMan::mnuUserEdit_Click() {
  const std::string user = SelectedUser();
  // The name is checked again before sending, without a score count, so an action fired while its
  // state is out of date sends nothing.
  if (user.empty() || !orvane::UserMenuStatesFor(user, {}).editUser) return;
  m_session.SendData(orvane::kAdminUserEditCommand, user, "");
}

void admUserMan::mnuUserDelete_Click() {
  // No confirmation: the row goes when the feed reports the user removed.
  const std::string user = SelectedUser();
  if (user.empty() || !orvane::UserMenuStatesFor(user, {}).deleteUser) return;
  m_session.SendData(orvane::kAdminUserDeleteCommand, user, "");
}

void admUserMan::mnuGradebookUser_Click() {
  const std::string user = SelectedUser();
  // Only a selection is needed; the gradebook window is opened by whoever handles the signal.
  if (!user.empty()) emit GradebookWanted(user);
}

void admUserMan::Chat_Click() {
  const std::string user = SelectedUser();
  if (user.empty()) return;
  const std::string channel = orvane::PrivateChannel(user);
  // A name whose private channel is not a valid channel name gets a message and nothing is sent.
  if (!orvane::IsChannelName(channel)) {
    m_session.Prompts().Inform("A private chat cannot be opened for the user \"" + FromWire(user) +
                                   "\": his name cannot name a channel.",
                               "Chat");
    return;
  }
  // The chat window is asked for before the server is told to invite the user into that channel.
  emit ChannelWanted(channel);
  m_session.SendData(orvane::kChatForceInviteCommand, channel, user);
}

void admUserMan::closeEvent(QCloseEvent* event) {
  event->accept();
  // The guard keeps a second close from sending the end of listening again and from emitting
  // Closed twice.
  if (m_closed) return;
  m_closed = true;
  // An empty filter carrying the end-of-listening data ends the subscription.
  m_session.SendData(orvane::kAdminListenUserManagerCommand, "", orvane::kEndListeningData);
  emit Closed();
}

}  // namespace orvane::client
