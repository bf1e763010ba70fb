/*
 * Keeps the open chat windows in a KeyedCollection keyed by channel name. Each window is held as a
 * QPointer, so a window that deletes itself on close reads as null instead of dangling.
 * OpenChatChannel reuses a live window, or else creates, wires, registers and shows a new one and
 * asks the server for its member list. A window's Closed signal removes its entry, and
 * CloseChatChannel closes and unlists a window by channel name.
 */
#include "client/chat/ChatWindows.h"

#include <vector>

#include "client/chat/ChatFrm.h"
#include "client/session/ClientSession.h"
#include "core/transport/Commands.h"

namespace orvane::client {

ChatWindows::ChatWindows(ClientSession& session) : m_session(session) {}

ChatWindows::~ChatWindows() {
  // The windows refer to the session; they go without their closing steps.
  for (auto& entry : m_chatForms) delete entry.value.data();
}

// Returns null both when there is no entry and when the entry's window has been deleted.
ChatFrm* ChatWindows::ChatForm(const std::string& channel) const {
  const QPointer<ChatFrm>* window = m_chatForms.Item(channel);
  return window != nullptr ? window->data() : nullptr;
}

ChatFrm& ChatWindows::OpenChatChannel(const std::string& newChannel, const std::string& newMeUser) {
  if (ChatFrm* open = ChatForm(newChannel)) return *open;
  // An entry whose window is gone without telling (deleted) makes room for the new one.
  m_chatForms.Remove(newChannel);
  auto* window = new ChatFrm(m_session, newChannel);
  m_chatForms.Add(newChannel, window);
  // The lambda captures the window pointer so WindowClosed can find the entry by identity rather
  // than by name.
  connect(window, &ChatFrm::Closed, this, [this, window] { WindowClosed(window); });
  connect(window, &ChatFrm::JoinRequested, this,
          [this](const std::string& channel, const std::string& meUser) {
            InitChat(channel, meUser).BringToFront();
          });
  window->SetMeUser(newMeUser);
  // SetMeUser runs before this request, so the user's own name is listed before the server's
  // member list arrives.
  m_session.SendData(orvane::kChatGetUserListCommand, newChannel, "");
  window->show();
  return *window;
}

void ChatWindows::WindowClosed(const ChatFrm* window) {
  for (const auto& entry : m_chatForms) {
    if (entry.value == window) {
      // The key is copied before Remove, since the entry it belongs to is erased. The method
      // returns right after, so the loop never goes on over a collection that has changed.
      const std::string channel = entry.key;
      m_chatForms.Remove(channel);
      return;
    }
  }
}

void ChatWindows::CloseChatChannel(const std::string& channel) {
  if (ChatFrm* window = ChatForm(channel)) {
    window->hide();
    // close runs closeEvent, which emits Closed and removes the entry. The Remove below also
    // clears an entry whose window is already gone.
    window->close();
  }
  m_chatForms.Remove(channel);
}

void ChatWindows::CloseAllChatWindows() {
  std::vector<std::string> channels;
  // The names are collected first because each close removes entries from m_chatForms.
  for (const auto& entry : m_chatForms) channels.push_back(entry.key);
  for (const std::string& channel : channels) CloseChatChannel(channel);
}

}  // namespace orvane::client
