#pragma once

#include <QWidget>
#include <string>

class QLineEdit;
class QPushButton;

namespace orvane::client {

class Prompter;

/// The small window in which the user names a chat channel to enter or create (the window "Chat
/// Channel"), opened by the "&Chat" items of the test list and the test window. The chosen name
/// goes to the application, which keeps the chat windows.
class ChatChannelSelect : public QWidget {
  Q_OBJECT

 public:
  explicit ChatChannelSelect(Prompter& prompter);

  /// Empties the name and brings the window to the front.
  void Open();

 signals:
  /// A channel was named: it is to be entered, or brought forward when it is open.
  void ChannelChosen(const std::string& channel);

 private:
  void EnterChat_Click();

  Prompter& m_prompter;
  QLineEdit* m_channel = nullptr;
  QPushButton* m_enterChat = nullptr;
};

}  // namespace orvane::client
