#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "client/chat/ChatChannels.h"
#include "core/util/KeyedCollection.h"

namespace orvane::client {

class ClientSession;

/// The open chat windows of the run, by channel: opens each window with its wiring and takes
/// it out of the table when it closes, whoever closed it.
class ChatWindows : public QObject, public ChatChannels {
  Q_OBJECT

 public:
  explicit ChatWindows(ClientSession& session);
  ~ChatWindows() override;
  ChatWindows(const ChatWindows&) = delete;
  ChatWindows& operator=(const ChatWindows&) = delete;

  ChatFrm* ChatForm(const std::string& channel) const override;
  ChatFrm& OpenChatChannel(const std::string& newChannel, const std::string& newMeUser) override;
  void CloseChatChannel(const std::string& channel) override;
  void CloseAllChatWindows() override;

 private:
  void WindowClosed(const ChatFrm* window);

  ClientSession& m_session;
  orvane::KeyedCollection<QPointer<ChatFrm>> m_chatForms;
};

}  // namespace orvane::client
