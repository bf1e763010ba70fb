#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <string>

#include "core/admin/UserEditorRules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane::client {

class ClientSession;

/// The editor of one user's account (the window "User Properties"), which is also the
/// registration form "User Registration": an administrator edits an existing user (with his live
/// session, polled every 2000 ms) or creates a new one, or a person without an account registers
/// himself. The editor is known by `OldUserName`, the name the server knows the record by: the
/// new-user key for a new user, the registration key for the form. The application keeps one
/// editor per key, so a record that comes for a key already open brings that editor forward and
/// is dropped, and nothing typed into it is lost. The registration form asks for no
/// authorisations, as no one is signed in yet, and copies the name and password back to the
/// sign-in window before it registers.
class admUserEdit : public QDialog {
  Q_OBJECT

 public:
  /// How often an existing user's session is asked for.
  static constexpr int kSessionUpdateMs = 2000;

  explicit admUserEdit(ClientSession& session);

  /// Fills the editor from an "Admin->User->Data" answer: the group list and the user record.
  /// An existing user's session is asked for at once and then every kSessionUpdateMs.
  void EditUser(const std::string& uGroups, const std::string& uData);
  /// Makes the editor the registration form for the name and password typed at the sign-in
  /// window, with the groups a new user may choose.
  void RegistrationMode(const QString& nUser, const QString& nPwd, const std::string& nGroups);

  const std::string& OldUserName() const { return m_oldUserName; }
  orvane::UserEditMode Mode() const { return m_uMode; }
  /// Whether the group choice waits for the authorisations of the group chosen.
  bool UserFormWaitingForResponse() const { return m_waitingForAuth; }

  /// "Admin->User->Auth": the chosen group's authorisations; the group may be changed again.
  void AuthorizationsReceived(const std::string& text);
  /// "Admin->User->SessionData": the user's live session.
  void PhraseSessionInfo(const std::string& sData);
  /// The tick of `SessionUpdate`: asks for the user's session.
  void SessionUpdate_Timer();
  void BringToFront();

 signals:
  /// The registration form is submitting: the name and password go back into the sign-in
  /// window, for the login that follows the registration.
  void Registering(const QString& userName, const QString& password);
  /// The editor has closed; abandonedRegistration when it was the registration form and it
  /// closed without registering.
  void Closed(bool abandonedRegistration);

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Escape closes the editor through its closing steps.
  void reject() override { close(); }

 private:
  void BuildControls();
  QGroupBox* BuildGeneralFrame();
  QGroupBox* BuildSessionFrame();
  void PhraseUserData(const std::string& uData);
  /// Appends the groups of a group list as choices, without asking for their authorisations.
  void AddUserGroups(const std::string& groups);
  /// Selects the group, adding it as a choice when the list lacks it, so that saving keeps it.
  void SelectGroup(const QString& group);
  void UserGroup_Change();
  void Save_Click();
  /// The problem with the typed name and alias, shown in a box; false when there is none.
  bool RefuseTypedFields();
  void RegisterUser();

  ClientSession& m_session;
  orvane::UserEditMode m_uMode = orvane::UserEditMode::EditUser;
  std::string m_oldUserName;
  bool m_registeringUser = false;
  bool m_waitingForAuth = false;
  bool m_closed = false;
  QTimer m_sessionUpdate;

  QLineEdit* m_username = nullptr;
  QLabel* m_aliasLabel = nullptr;
  QLineEdit* m_alias = nullptr;
  QComboBox* m_userGroup = nullptr;
  QPushButton* m_editUserGroups = nullptr;
  QLineEdit* m_password = nullptr;
  QPushButton* m_save = nullptr;
  QGroupBox* m_authFrame = nullptr;
  QLabel* m_authLabel = nullptr;
  QGroupBox* m_sessionFrame = nullptr;
  QLineEdit* m_curIP = nullptr;
  QLineEdit* m_curComp = nullptr;
  QPlainTextEdit* m_curQ = nullptr;
  QLineEdit* m_curO = nullptr;
  QLineEdit* m_curCorrect = nullptr;
  QLineEdit* m_curCorrectWeight = nullptr;
};

}  // namespace orvane::client
