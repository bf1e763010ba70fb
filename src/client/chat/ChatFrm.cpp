/*
 * Runs the window of one chat channel, built once in the constructor: a read-only transcript, a
 * member tree with an ops label drawn from the ChatMembers table m_members, and an entry line with
 * a Send button. SetMeUser, SetUserList, AddUser, RemoveUser and SetUserWithOps each change
 * m_members and then redraw the whole tree through ShowMembers, which keeps the selected member by
 * name. A typed line goes through SendMessage_Click: a line that PlanChatCommand takes is carried
 * out step by step in IsChatCommand, and any other line goes to the server as chat data.
 * closeEvent sends the leave command once and then emits Closed.
 */
#include "client/chat/ChatFrm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <variant>

#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/chat/ChatCommand.h"
#include "core/chat/ChatTexts.h"
#include "core/chat/MemberListText.h"
#include "core/session/ChatAddress.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// The window opens with room for about this many characters of transcript and of member name,
// and this many lines.
constexpr int kTranscriptColumns = 56;
constexpr int kMemberColumns = 18;
constexpr int kLines = 18;
// The transcript keeps the newest lines only, so a flood of lines cannot take the memory.
constexpr int kTranscriptLinesKept = 5000;

/// A line as the transcript shows it: line breaks inside a message start new lines.
QString TranscriptText(const std::string& line) {
  // The pair "\r\n" is replaced first so it becomes one break rather than two; a lone '\r' is
  // replaced after that. For example, "a\r\nb" and "a\rb" both become "a\nb".
  return FromWire(line).replace("\r\n", "\n").replace('\r', '\n');
}

}  // namespace

// With no parent and the Qt::Window flag this is a top-level window, and WA_DeleteOnClose deletes
// it once it closes. Anything that holds it must therefore expect the pointer to go stale, which
// is why ChatWindows keeps it in a QPointer.
ChatFrm::ChatFrm(ClientSession& session, std::string channel)
    : QWidget(nullptr, Qt::Window), m_session(session), m_channel(std::move(channel)) {
  setObjectName("ChatFrm");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(FromWire(orvane::ChatCaption(m_channel, false)));
  BuildControls();
}

void ChatFrm::BuildControls() {
  m_chatArea = new QPlainTextEdit;
  m_chatArea->setObjectName("ChatArea");
  m_chatArea->setReadOnly(true);
  m_chatArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Long lines wrap at the window's edge, a long word too.
  m_chatArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_chatArea->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  m_chatArea->setMaximumBlockCount(kTranscriptLinesKept);
  m_chatArea->setAccessibleName("Transcript");
  m_chatArea->setAccessibleDescription("What has been said in this channel, newest last");

  m_usersList = new QTreeWidget;
  m_usersList->setObjectName("UsersList");
  m_usersList->setColumnCount(2);
  m_usersList->setHeaderLabels({"User", "Index"});
  // The index is the number the server gave the member; it is kept, not shown.
  m_usersList->setColumnHidden(1, true);
  m_usersList->setRootIsDecorated(false);
  m_usersList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_usersList->setAccessibleName("Members");
  m_usersList->setAccessibleDescription(
      "Who is in this channel; the one who holds ops is in bold. /kick2 without a name puts "
      "out the selected member");
  auto* membersLabel = new QLabel("Members");
  m_opsHolder = new QLabel;
  m_opsHolder->setObjectName("OpsHolder");
  m_opsHolder->setWordWrap(true);
  m_opsHolder->setAccessibleName("Ops");
  m_opsHolder->setAccessibleDescription("The member who holds ops in this channel");

  m_message = new QLineEdit;
  m_message->setObjectName("Message");
  m_message->setAccessibleName("Message");
  m_message->setAccessibleDescription(
      "Your line; Enter sends it. A line starting with / is a command, /help lists them");
  auto* messageLabel = new QLabel("&Message:");
  messageLabel->setBuddy(m_message);
  m_sendMessage = new QPushButton("&Send");
  m_sendMessage->setObjectName("SendMessage");
  m_sendMessage->setAccessibleName("Send");
  m_sendMessage->setAccessibleDescription("Sends your line to the channel");

  // The minimum sizes follow the window's font. With an average character width of 7 px and a line
  // spacing of 16 px, the transcript is at least 392 by 288 px and the member list at least 126 px
  // wide.
  const int charWidth = fontMetrics().averageCharWidth();
  const int lineHeight = fontMetrics().lineSpacing();
  m_chatArea->setMinimumSize(charWidth * kTranscriptColumns, lineHeight * kLines);
  m_usersList->setMinimumWidth(charWidth * kMemberColumns);

  auto* members = new QVBoxLayout;
  members->addWidget(membersLabel);
  members->addWidget(m_usersList, 1);
  members->addWidget(m_opsHolder);
  auto* talk = new QHBoxLayout;
  // With stretch factors 3 and 1, the transcript takes three quarters of any extra width.
  talk->addWidget(m_chatArea, 3);
  talk->addLayout(members, 1);
  auto* entry = new QHBoxLayout;
  entry->addWidget(messageLabel);
  entry->addWidget(m_message, 1);
  entry->addWidget(m_sendMessage);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(talk, 1);
  layout->addLayout(entry);

  setTabOrder(m_message, m_sendMessage);
  setTabOrder(m_sendMessage, m_chatArea);
  setTabOrder(m_chatArea, m_usersList);
  m_message->setFocus();
  // Run once here so the ops label has its text before anyone is listed.
  ShowMembers();

  connect(m_sendMessage, &QPushButton::clicked, this, &ChatFrm::SendMessage_Click);
  // The button and Enter in the entry both lead to the same slot.
  connect(m_message, &QLineEdit::returnPressed, this, &ChatFrm::SendMessage_Click);
}

// Goes through AddUser, so it also rewrites the caption and may write an entered line for the
// user's own name.
void ChatFrm::SetMeUser(const std::string& name) {
  m_meUser = name;
  AddUser(name, "0");
}

// No transcript line is written here, unlike AddUser and RemoveUser.
void ChatFrm::SetUserList(const std::string& uList) {
  m_members.SetUserList(orvane::ReadMemberList(uList));
  ShowMembers();
}

void ChatFrm::AddUser(const std::string& uName, const std::string& index) {
  // Every AddUser call rebuilds the caption with true; the constructor built it with false.
  setWindowTitle(FromWire(orvane::ChatCaption(m_channel, true)));
  // The entered line is written only when m_members.AddUser returns true, so adding a name that is
  // already listed writes no line.
  if (m_members.AddUser(uName, index)) AddChat("", orvane::EnteredLine(uName));
  ShowMembers();
}

void ChatFrm::RemoveUser(const std::string& uName) {
  if (m_members.RemoveUser(uName)) AddChat("", orvane::LeftLine(uName));
  ShowMembers();
}

void ChatFrm::SetUserWithOps(const std::string& name) {
  m_members.SetUserWithOps(name);
  ShowMembers();
}

void ChatFrm::AddChat(const std::string& uName, const std::string& uMessage) {
  // Each line starts with a line break, so the transcript begins with an empty line.
  m_chatArea->moveCursor(QTextCursor::End);
  m_chatArea->insertPlainText("\n" + TranscriptText(orvane::TranscriptLine(uName, uMessage)));
  // The first move makes the insert land at the end even if the user clicked into earlier text.
  // This second move, together with ensureCursorVisible, scrolls the transcript to the new line.
  m_chatArea->moveCursor(QTextCursor::End);
  m_chatArea->ensureCursorVisible();
}

// Scans the top-level rows in order, comparing column 0 case-sensitively, and returns the first
// row that matches or nullptr.
QTreeWidgetItem* ChatFrm::FindRow(const QString& name) const {
  for (int row = 0; row < m_usersList->topLevelItemCount(); ++row) {
    if (m_usersList->topLevelItem(row)->text(0) == name) return m_usersList->topLevelItem(row);
  }
  return nullptr;
}

std::string ChatFrm::SelectedMember() const {
  const QList<QTreeWidgetItem*> selected = m_usersList->selectedItems();
  // The list allows one selection at most; the result is an empty string when nothing is selected.
  return selected.isEmpty() ? std::string() : ToWire(selected.first()->text(0));
}

void ChatFrm::ShowMembers() {
  // The tree is cleared and rebuilt below, so the selected name is taken first and reselected at
  // the end if it is still listed.
  const QString selected = FromWire(SelectedMember());
  const QString ops = FromWire(m_members.UserWithOps());
  m_usersList->clear();
  for (const orvane::ChatMember& member : m_members.Members()) {
    auto* row = new QTreeWidgetItem(m_usersList, {FromWire(member.name), FromWire(member.index)});
    // Only the row whose name equals the ops holder gets the bold font, the tooltip and the
    // extended accessible text.
    if (row->text(0) == ops) {
      QFont bold = row->font(0);
      bold.setBold(true);
      row->setFont(0, bold);
      row->setToolTip(0, "Holds ops");
      row->setData(0, Qt::AccessibleTextRole, row->text(0) + ", holds ops");
    }
  }
  if (QTreeWidgetItem* row = FindRow(selected)) row->setSelected(true);
  m_opsHolder->setText(ops.isEmpty() ? QString("No one holds ops") : "Ops: " + ops);
}

bool ChatFrm::IsChatCommand(const std::string& chatStr) {
  const std::string selected = SelectedMember();
  // The selected member is passed in so a command can act on that member when no name is typed.
  const orvane::ChatCommandPlan plan = orvane::PlanChatCommand(
      chatStr, orvane::ChatCommandContext{m_channel, m_meUser, m_members, selected});
  // Steps run in the order the plan lists them; a step of any other kind is passed over.
  for (const orvane::ChatCommandStep& step : plan.steps) {
    if (const auto* line = std::get_if<orvane::ChatSystemLine>(&step)) {
      AddChat("", line->text);
    } else if (const auto* join = std::get_if<orvane::ChatJoin>(&step)) {
      // ChatWindows connects this signal so that the channel is opened, or brought forward if it
      // is already open.
      emit JoinRequested(join->channel, m_meUser);
    } else if (const auto* send = std::get_if<orvane::ChatSend>(&step)) {
      m_session.SendData(send->code, send->parameter, send->data);
    } else if (const auto* unlist = std::get_if<orvane::ChatUnlist>(&step)) {
      // RemoveUser also writes the left line for that name.
      RemoveUser(unlist->name);
    }
  }
  // A line that the plan does not take stays in the entry, so the caller can send it as a message.
  if (plan.taken) m_message->clear();
  return plan.taken;
}

void ChatFrm::SendMessage_Click() {
  const std::string text = ToWire(m_message->text());
  // The entry keeps the keyboard, so the next line can be typed at once.
  m_message->setFocus();
  // An empty line says nothing; nothing is sent for it.
  if (text.empty() || IsChatCommand(text)) return;
  // The address is the channel, a dot, the user's addressed name and a closing dot. The line is
  // not written to the transcript here.
  m_session.SendData(orvane::kChatDataCommand,
                     m_channel + "." + orvane::AddressedName(m_meUser) + ".", text);
  // The entry is cleared only after the line has been sent.
  m_message->clear();
}

void ChatFrm::BringToFront() {
  // show maps the window if it is hidden, raise puts it above other windows, and activateWindow
  // gives it the keyboard.
  show();
  raise();
  activateWindow();
  m_message->setFocus();
}

void ChatFrm::closeEvent(QCloseEvent* event) {
  event->accept();
  // A second close event finds m_closed set and sends nothing more, so the server is told only
  // once.
  if (m_closed) return;
  m_closed = true;
  // This address has no trailing dot, unlike the chat-data address in SendMessage_Click.
  m_session.SendData(orvane::kChatRemoveUserCommand,
                     m_channel + "." + orvane::AddressedName(m_meUser), "");
  // The Closed signal lets ChatWindows drop its entry; the widget is deleted after this because of
  // WA_DeleteOnClose.
  emit Closed();
}

}  // namespace orvane::client
