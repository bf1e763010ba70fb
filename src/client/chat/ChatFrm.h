#pragma once

#include <QWidget>
#include <cstddef>
#include <string>

#include "core/chat/ChatMembers.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane::client {

class ClientSession;

/// The window of one chat channel: the transcript, the members with who holds ops, and the line
/// the user types. It keeps the member list and transcript as the server reports them and sends
/// what the user types; the user's own line appears when the dispatcher hands it back after it
/// has gone out, never before. Lines that are commands are carried out instead (`IsChatCommand`).
/// Closing the window, for whatever reason, tells the server the user has left. The rules that
/// need no window are the core's: the member list (`ChatMembers`), what a "/" line does
/// (`PlanChatCommand`) and the texts shown (`ChatTexts`).
class ChatFrm : public QWidget {
  Q_OBJECT

 public:
  /// Creates the window of the channel (not shown), its transcript and entry empty.
  ChatFrm(ClientSession& session, std::string channel);

  const std::string& Channel() const { return m_channel; }
  /// Sets the own name and lists it with index 0.
  void SetMeUser(const std::string& name);
  const std::string& getMeUser() const { return m_meUser; }

  /// Replaces the member list and the ops holder with a member list string, silently.
  void SetUserList(const std::string& uList);
  /// Lists a member, announcing him unless he is listed; a listed one only gets the index.
  void AddUser(const std::string& uName, const std::string& index);
  /// Announces the departure of a listed member and unlists him.
  void RemoveUser(const std::string& uName);
  /// Appends one line to the transcript (a system line when uName is empty) and shows it.
  void AddChat(const std::string& uName, const std::string& uMessage);
  bool UserInChat(const std::string& uName) const { return m_members.UserInChat(uName); }
  std::size_t UsersInChannel() const { return m_members.UsersInChannel(); }
  std::string UserIndex(const std::string& uName) const { return m_members.UserIndex(uName); }
  const std::string& UserWithOps() const { return m_members.UserWithOps(); }
  void SetUserWithOps(const std::string& name);
  /// Carries out a line that is a command and empties the entry; false when it is a message.
  bool IsChatCommand(const std::string& chatStr);
  /// Brings the window to the front with the keyboard in its entry.
  void BringToFront();
  /// Whether the server has shown the user in: it sent the member list, or a message only
  /// members hear. Until then a system line for the channel is the refusal of his entry.
  bool Entered() const { return m_entered; }
  void MarkEntered() { m_entered = true; }

 signals:
  /// "/join" named a channel: it is to be entered, or brought forward when open, as meUser.
  void JoinRequested(const std::string& channel, const std::string& meUser);
  /// The window has closed and told the server.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void SendMessage_Click();
  /// Shows the member list and the ops holder as they stand.
  void ShowMembers();
  QTreeWidgetItem* FindRow(const QString& name) const;
  std::string SelectedMember() const;

  ClientSession& m_session;
  const std::string m_channel;
  std::string m_meUser;
  orvane::ChatMembers m_members;
  bool m_closed = false;
  bool m_entered = false;

  QPlainTextEdit* m_chatArea = nullptr;
  QTreeWidget* m_usersList = nullptr;
  QLabel* m_opsHolder = nullptr;
  QLineEdit* m_message = nullptr;
  QPushButton* m_sendMessage = nullptr;
};

}  // namespace orvane::client
