#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane::client {

class ClientSession;

/// The signed-in user's list of the tests he may take (the window "Test List"): starting one,
/// logging out, and the menus his permissions allow. Closing it ends the signed-in session,
/// unless it closes for a test; the application does what follows.
class TestList : public QMainWindow {
  Q_OBJECT

 public:
  /// Loads the window (not shown): waiting for the list, the last started test, the menus.
  explicit TestList(ClientSession& session);

  /// Refills the list from the test list text, keeping the selected test when it is listed.
  void FillTestList(const std::string& data);
  /// The waiting text shown until the list arrives.
  void SetWaitingText(const QString& text);
  /// Enables or disables "&Start Test", "&Logout" and "&Change Password".
  void EnableSessionItems(bool enabled);
  /// The "Test Name" of every listed test, in list order.
  QStringList TestNames() const;

 signals:
  /// The window closed; forTest when it closed for the test just asked for.
  void Closed(bool forTest);
  /// "&Change Password" was chosen.
  void ChangePasswordRequested();
  /// "&Chat" was chosen: the user wants to enter a chat channel.
  void ChatRequested();
  /// "&Helpdesk Manager" was chosen.
  void HelpDeskManagerRequested();
  /// "My &Scores" was chosen: the gradebook of the own scores.
  void MyScoresRequested();
  /// "&Gradebook Search" was chosen: the gradebook of every user.
  void GradebookSearchRequested();
  /// "&User Manager" was chosen.
  void UserManagerRequested();
  /// "Server &View by Test" was chosen for the selected test; the list hides while the view is
  /// open.
  void ServerViewRequested(const std::string& test);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void AddTest(const std::string& id, const std::string& name);
  void StartTest();
  /// Enter or a double-click in the list.
  void StartFromList();
  /// "Server &View by Test": the selected test's view, or nothing when no test is selected.
  void ViewSelectedTest();
  void ChangePassword();
  QTreeWidgetItem* FindRow(const QString& id) const;
  /// Whether the menu holds an item that is shown; an empty menu is not offered.
  static bool HasShownItem(const QMenu& menu);

  ClientSession& m_session;
  QString m_lastTest;
  bool m_closingForTest = false;
  bool m_closed = false;

  QTreeWidget* m_testList = nullptr;
  QGroupBox* m_waitMsg = nullptr;
  QLabel* m_wMsg = nullptr;
  QPushButton* m_start = nullptr;
  QPushButton* m_logout = nullptr;
  QMenu* m_adminMenu = nullptr;
  QAction* m_changePassword = nullptr;
};

}  // namespace orvane::client
