/*
 * A window listing test takers who wait for the help desk, with the steps to answer one of them.
 * Connect subscribes and starts a timer. Each AddUser or RemoveUser report and each timer tick
 * changes the HelpDeskQueue model, then rebuilds the whole list from it, carrying the selection
 * across through the hidden user-id column. Chat_Click answers the selected user on the server,
 * asks for his channel's window and invites him. Closing unsubscribes with "-", stops the timer
 * and emits Closed once.
 */
#include "client/admin/HelpDeskMan.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/platform/Prompter.h"
#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/chat/ChannelName.h"
#include "core/chat/HelpDeskRecord.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// The list opens with room for a display name, a queue, a waiting time and about a dozen rows.
constexpr int kListColumns = 64;
constexpr int kListLines = 14;

// The order matches both the header labels and the cells built in ShowRows. kUserIdColumn is
// hidden but is still read to find the selection.
enum Column { kUserIdColumn, kUserColumn, kQueColumn, kTimeInQueColumn };

}  // namespace

HelpDeskMan::HelpDeskMan(ClientSession& session)
    : QWidget(nullptr, kFixedWindowFlags), m_session(session), m_updateQue(this) {
  setObjectName("HelpDeskMan");
  setWindowTitle("Helpdesk Manager");
  setAttribute(Qt::WA_DeleteOnClose);

  auto* frame = new QGroupBox("Users Que'd for Helpdesk");
  frame->setObjectName("HelpdeskFrame");
  frame->setAccessibleName("Users queued for the help desk");
  frame->setAccessibleDescription("Test takers waiting for help, shortest wait first");
  m_helpdeskQue = new QTreeWidget;
  m_helpdeskQue->setObjectName("HelpdeskQue");
  m_helpdeskQue->setColumnCount(4);
  m_helpdeskQue->setHeaderLabels({"UserID", "User", "Que", "Time in Que"});
  // The user name is the row's key; the list shows the display name instead.
  m_helpdeskQue->setColumnHidden(kUserIdColumn, true);
  m_helpdeskQue->setRootIsDecorated(false);
  m_helpdeskQue->setSelectionMode(QAbstractItemView::SingleSelection);
  // Widths are counted in average characters of the list's font: 26 for the user column and 18 for
  // the queue column, and the time column takes the rest.
  const int charWidth = m_helpdeskQue->fontMetrics().averageCharWidth();
  m_helpdeskQue->header()->resizeSection(kUserColumn, charWidth * 26);
  m_helpdeskQue->header()->resizeSection(kQueColumn, charWidth * 18);
  m_helpdeskQue->setMinimumSize(charWidth * kListColumns,
                                m_helpdeskQue->fontMetrics().lineSpacing() * kListLines);
  m_helpdeskQue->setAccessibleName("Waiting users");
  m_helpdeskQue->setAccessibleDescription(
      "Each waiting user, the queue he waits in and the seconds he has waited; a double-click "
      "answers him");
  m_chat = new QPushButton("&Chat");
  m_chat->setObjectName("Chat");
  m_chat->setAccessibleName("Chat");
  m_chat->setAccessibleDescription(
      "Answers the selected user: takes him out of the queue and opens a chat with him");

  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(m_helpdeskQue);
  frameLayout->addWidget(m_chat, 0, Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  m_updateQue.setObjectName("UpdateQue");
  // kUpdateSeconds is in seconds and QTimer counts milliseconds; a value of 1 would give a 1000 ms
  // tick.
  m_updateQue.setInterval(orvane::HelpDeskQueue::kUpdateSeconds * 1000);
  connect(&m_updateQue, &QTimer::timeout, this, &HelpDeskMan::UpdateQue_Timer);
  connect(m_chat, &QPushButton::clicked, this, &HelpDeskMan::Chat_Click);
  // A double-click answers through the same handler as the button, which reads the selected row.
  connect(m_helpdeskQue, &QTreeWidget::itemDoubleClicked, this, &HelpDeskMan::Chat_Click);
}

void HelpDeskMan::Connect() {
  // Empty arguments subscribe to the feed; closeEvent sends "-" to end the subscription.
  m_session.SendData(orvane::kHelpDeskConnectCommand, "", "");
  show();
  raise();
  activateWindow();
  m_updateQue.start();
}

void HelpDeskMan::PhraseHelpDeskData(const std::string& kind, const std::string& data) {
  if (kind == orvane::kHelpDeskAddUserKind) {
    m_queue.AddViewUser(orvane::ReadHelpDeskRecord(data));
  } else if (kind == orvane::kHelpDeskRemoveUserKind) {
    m_queue.RemoveViewUser(orvane::ReadHelpDeskRecord(data));
  } else {
    // Unknown kinds return before ShowRows, so the list stays as it is.
    return;
  }
  ShowRows();
}

void HelpDeskMan::UpdateQue_Timer() {
  m_queue.UpdateQue();
  ShowRows();
}

std::string HelpDeskMan::SelectedUser() const {
  const QList<QTreeWidgetItem*> selected = m_helpdeskQue->selectedItems();
  // An empty string means nothing is selected, and Chat_Click treats that as nothing to answer.
  return selected.isEmpty() ? std::string() : ToWire(selected.first()->text(kUserIdColumn));
}

void HelpDeskMan::ShowRows() {
  // The selection is read before clear(), which deletes every item and the selection along with
  // them.
  const QString selected = FromWire(SelectedUser());
  m_helpdeskQue->clear();
  for (const orvane::HelpDeskRow& row : m_queue.Rows()) {
    auto* item = new QTreeWidgetItem(m_helpdeskQue, {FromWire(row.userId), FromWire(row.user),
                                                     FromWire(row.que), FromWire(row.timeInQue)});
    // Matching the hidden id selects the same user again, even after his row has moved in the
    // queue's order.
    if (item->text(kUserIdColumn) == selected) {
      item->setSelected(true);
      m_helpdeskQue->setCurrentItem(item);
    }
  }
}

void HelpDeskMan::Chat_Click() {
  const std::string user = SelectedUser();
  if (user.empty()) return;
  // The channel name is derived from the user name, and a name that is too long fails
  // IsChannelName below.
  const std::string channel = orvane::HelpDeskChannel(user);
  // He stays in the queue when no channel can be opened for him, so other staff still see him.
  if (!orvane::IsChannelName(channel)) {
    m_session.Prompts().Inform("The user \"" + FromWire(user) +
                                   "\" cannot be answered in a chat: his name is too long to "
                                   "name a channel.",
                               "Chat");
    return;
  }
  // The steps run in a set order. The answer goes first, then ChannelWanted opens the channel's
  // window, then the forced invitation and the settings follow.
  m_session.SendData(orvane::kHelpDeskAnswerCommand, user, "");
  emit ChannelWanted(channel);
  m_session.SendData(orvane::kChatForceInviteCommand, channel, user);
  m_session.SendData(orvane::kChatSetSettingsCommand, channel, "0");
}

void HelpDeskMan::closeEvent(QCloseEvent* event) {
  event->accept();
  if (m_closed) return;
  m_closed = true;
  // "-" ends the subscription that Connect started. m_closed keeps it from being sent twice.
  m_session.SendData(orvane::kHelpDeskConnectCommand, "-", "");
  m_updateQue.stop();
  emit Closed();
}

}  // namespace orvane::client
