#pragma once

#include <string>

namespace orvane::client {

/// The chat windows as a running test's scripts reach them ("ChatOpen", "ChatClose",
/// "ChatMessage" and the question whether a channel is open). The test window keeps no chat
/// windows of its own: the application hands it this, answered by the table of open chat
/// windows, so the test window and the chat windows know nothing of each other.
class QuizChat {
 public:
  virtual ~QuizChat() = default;

  /// Whether a window of the channel is open, letter case aside.
  virtual bool IsChannelOpen(const std::string& channel) const = 0;
  /// Brings the channel's window forward; nothing happens when it is not open.
  virtual void FocusChannel(const std::string& channel) = 0;
  /// Opens a window for the channel with meUser as the own name in it; a channel already open
  /// keeps its window.
  virtual void OpenChannel(const std::string& channel, const std::string& meUser) = 0;
  /// Closes the channel's window, which tells the server; nothing happens when it is not open.
  virtual void CloseChannel(const std::string& channel) = 0;
  /// Shows a line of sender's in the channel's window; nothing happens when it is not open.
  virtual void AddChat(const std::string& channel, const std::string& sender,
                       const std::string& text) = 0;
};

}  // namespace orvane::client
