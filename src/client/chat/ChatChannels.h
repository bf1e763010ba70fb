#pragma once

#include <string>

namespace orvane::client {

class ChatFrm;

/// The table of open chat windows, one window per channel (the registry hands it out as
/// `ChatForms`), kept by the window registry for the whole run: every chat window is opened, found
/// and closed here. Channel names are found without regard to letter case, as the server finds
/// them, so a name that differs from an open channel's only in letter case reaches that channel's
/// window and never makes a second entry.
class ChatChannels {
 public:
  virtual ~ChatChannels() = default;

  /// The open window of the channel, or nullptr.
  virtual ChatFrm* ChatForm(const std::string& channel) const = 0;
  /// Opens a window for the channel with newMeUser as the own name in it: lists the own name,
  /// asks the server for the member list and shows the window. A channel already open keeps
  /// its window, which is returned.
  virtual ChatFrm& OpenChatChannel(const std::string& newChannel, const std::string& newMeUser) = 0;
  /// Hides and closes the channel's window (its closing tells the server) and takes it out of
  /// the table; nothing happens when it is not open.
  virtual void CloseChatChannel(const std::string& channel) = 0;
  /// Closes every chat window.
  virtual void CloseAllChatWindows() = 0;

  bool IsChannelOpen(const std::string& channel) const { return ChatForm(channel) != nullptr; }
  /// The channel's window, opened for newFor when it is not open.
  ChatFrm& InitChat(const std::string& newChannel, const std::string& newFor) {
    if (ChatFrm* open = ChatForm(newChannel)) return *open;
    return OpenChatChannel(newChannel, newFor);
  }
};

}  // namespace orvane::client
