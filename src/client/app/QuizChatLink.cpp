/*
 * Forwards each chat action of a running test to the shared table of chat windows, so a test and
 * the rest of the client see the same windows.
 */
#include "client/app/QuizChatLink.h"

#include "client/chat/ChatChannels.h"
#include "client/chat/ChatFrm.h"

namespace orvane::client {

bool QuizChatLink::IsChannelOpen(const std::string& channel) const {
  return m_chatForms.IsChannelOpen(channel);
}

void QuizChatLink::FocusChannel(const std::string& channel) {
  // A channel with no open window is skipped here and in AddChat; nothing is opened.
  if (ChatFrm* window = m_chatForms.ChatForm(channel)) window->BringToFront();
}

void QuizChatLink::OpenChannel(const std::string& channel, const std::string& meUser) {
  m_chatForms.OpenChatChannel(channel, meUser);
}

void QuizChatLink::CloseChannel(const std::string& channel) {
  m_chatForms.CloseChatChannel(channel);
}

void QuizChatLink::AddChat(const std::string& channel, const std::string& sender,
                           const std::string& text) {
  if (ChatFrm* window = m_chatForms.ChatForm(channel)) window->AddChat(sender, text);
}

}  // namespace orvane::client
