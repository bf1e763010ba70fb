#pragma once

#include <string>

#include "client/quiz/QuizChat.h"

namespace orvane::client {

class ChatChannels;

/// Connects a running test's chat actions to the open chat windows: each call goes to the
/// channel's window in the table of open chat windows, the one the rest of the client uses.
class QuizChatLink : public QuizChat {
 public:
  explicit QuizChatLink(ChatChannels& chatForms) : m_chatForms(chatForms) {}

  bool IsChannelOpen(const std::string& channel) const override;
  void FocusChannel(const std::string& channel) override;
  void OpenChannel(const std::string& channel, const std::string& meUser) override;
  void CloseChannel(const std::string& channel) override;
  void AddChat(const std::string& channel, const std::string& sender,
               const std::string& text) override;

 private:
  ChatChannels& m_chatForms;
};

}  // namespace orvane::client
