#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "client/admin/FeedList.h"
#include "core/admin/UserManagerRows.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvane::client {

class ClientSession;

/// The administrator's list of every user, live (the window "User Manager"): the server's users
/// as the user-manager feed reports them while the window is open, with adding, editing and
/// deleting a user, his gradebook and a private chat with him. Opening it subscribes to the
/// connected users; the check box and the search change the subscription, and every change starts
/// the list again from the reports that follow. Each report changes its one row in place
/// (FeedList), so a thousand users update without flicker; the list starts sorted by "Active?".
/// What the menus offer for the selected user is the core's `UserMenuStatesFor`. The private
/// chat and the gradebook are other windows, so they are asked for through signals.
class admUserMan : public QMainWindow {
  Q_OBJECT

 public:
  explicit admUserMan(ClientSession& session);

  /// Shows the window; the first time also subscribes to the connected users.
  void ConnectToUM();
  /// An "AdminListenData->UserManager" report: "UserAdd", "UserUpdate" or "UserRemove" with a
  /// user-manager record; any other kind is ignored.
  void PhraseUserManagerData(const std::string& kind, const std::string& data);

 signals:
  /// "&Chat": the channel is to be opened for the own user, or brought forward when it is open.
  void ChannelWanted(const std::string& channel);
  /// "&Gradebook": every score of the user is to be searched for.
  void GradebookWanted(const std::string& userName);
  /// The window has closed and ended the subscription.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void ShowActiveOnly_Click(bool ticked);
  void UserSearch_Click();
  void Subscribe(const char* filter, const std::string& data);
  void ClearRows();
  /// The menus as the selected row allows them; with no row selected nothing is offered.
  void UpdateMenuStates();
  /// The user name of the selected row, or empty.
  std::string SelectedUser() const;
  void mnuUserEdit_Click();
  void mnuUserDelete_Click();
  void mnuGradebookUser_Click();
  void Chat_Click();

  ClientSession& m_session;
  std::unique_ptr<FeedListRows<orvane::UserManagerRow>> m_rows;
  bool m_listenOnToggle = false;
  bool m_shown = false;
  bool m_closed = false;

  QCheckBox* m_showActiveOnly = nullptr;
  QLineEdit* m_uSearch = nullptr;
  QPushButton* m_userSearch = nullptr;
  QTreeWidget* m_users = nullptr;
  QPushButton* m_chat = nullptr;
  QAction* m_userAdd = nullptr;
  QAction* m_userEdit = nullptr;
  QAction* m_userDelete = nullptr;
  QAction* m_gradebookUser = nullptr;
};

}  // namespace orvane::client
