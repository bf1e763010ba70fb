/*
 * Lets the user name a chat channel. Open clears and focuses the field. The button and Enter in
 * the field both run EnterChat_Click, which checks the name, emits ChannelChosen for a valid
 * nonempty name and closes the window.
 */
#include "client/chat/ChatChannelSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/platform/Prompter.h"
#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "core/chat/ChannelName.h"
#include "core/chat/ChatTexts.h"

namespace orvane::client {

ChatChannelSelect::ChatChannelSelect(Prompter& prompter)
    : QWidget(nullptr, kFixedWindowFlags), m_prompter(prompter) {
  setObjectName("ChatChannelSelect");
  setWindowTitle("Chat Channel");
  // The widget is deleted when it closes, so each close() in EnterChat_Click ends this object and
  // no pointer to it may be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);

  m_channel = new QLineEdit;
  m_channel->setObjectName("Channel");
  // The field refuses names longer than the channel limit before the name check in EnterChat_Click
  // runs.
  m_channel->setMaxLength(static_cast<int>(orvane::kMaxChannelNameLength));
  m_channel->setAccessibleName("Channel");
  m_channel->setAccessibleDescription("The name of the channel; Enter goes in");
  auto* label = new QLabel("Enter the channel you wish to enter/create");
  label->setBuddy(m_channel);
  m_enterChat = new QPushButton("Enter Chat");
  m_enterChat->setObjectName("EnterChat");
  // With autoDefault, Enter presses the button while it has focus.
  m_enterChat->setAutoDefault(true);
  m_enterChat->setAccessibleName("Enter Chat");
  m_enterChat->setAccessibleDescription("Opens the channel's window");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_channel);
  layout->addWidget(m_enterChat, 0, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_enterChat, &QPushButton::clicked, this, &ChatChannelSelect::EnterChat_Click);
  connect(m_channel, &QLineEdit::returnPressed, this, &ChatChannelSelect::EnterChat_Click);
}

void ChatChannelSelect::Open() {
  m_channel->clear();
  show();
  raise();
  activateWindow();
  m_channel->setFocus();
}

void ChatChannelSelect::EnterChat_Click() {
  const std::string channel = ToWire(m_channel->text());
  // An empty name passes this check and only closes the window without a signal, so a blank field
  // and Enter just dismiss it.
  if (!channel.empty() && !orvane::IsChannelName(channel)) {
    // A name the server cannot take is said at once, and the user may put it right.
    m_prompter.Inform(FromWire(orvane::ChannelNameRule()), "Chat Channel");
    return;
  }
  if (!channel.empty()) emit ChannelChosen(channel);
  close();
}

}  // namespace orvane::client
