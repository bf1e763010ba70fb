#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "client/session/ClientSession.h"
#include "core/session/SessionState.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace orvane::client {

/// The window a user signs in at ("Testing Sign In"), the first window and the last. It connects
/// the client's session to the server typed in, runs the login exchange and shows the state of
/// the connection; when the connection is lost it takes over again.
class SignIn : public QWidget {
  Q_OBJECT

 public:
  /// Opens the registration form with the groups a new user may choose.
  using RegistrationOpener = std::function<void(SignIn& signIn, const std::string& groups)>;

  explicit SignIn(ClientSession& session, QWidget* parent = nullptr);

  /// The start-up steps: command line, settings, showing the window, connecting.
  void Load();

  void ConnectToServer();
  void Logout();

  /// Replies of the login exchange, run by the dispatcher.
  void ApplyServerSettings(const std::string& parameter);
  void Start_Click();
  /// Records the signed-in user; false when a test was asked for instead of the test list.
  bool LoginSucceeded(const std::string& parameter);
  void LoginFailed(const std::string& reason);
  void InitFailed(const std::string& reason);
  void RegistrationRequired(const std::string& groups);
  void RegistrationSucceeded(const std::string& userName);
  void LoginResponseReceived();
  void OpenRegistrationForm(const std::string& gData);
  /// The registration form comes with the user editor; until one is set, "Yes" to the
  /// registration question leaves the user at the sign-in window.
  void SetRegistrationOpener(RegistrationOpener opener) {
    m_registrationOpener = std::move(opener);
  }

  /// The user name and password as typed, for the registration form.
  QString TypedUserName() const;
  QString TypedPassword() const;
  /// Puts the registration form's name and password into the boxes, for the login that follows
  /// a successful registration.
  void SetTypedLogin(const QString& userName, const QString& password);

  /// Enables or disables the "&Login" button.
  void EnableStart(bool enabled);
  /// The socket failed: the window says so before the connection's windows close.
  void Net_Error();
  /// The connection's windows have closed: the window shows the lost connection and takes over.
  void Net_Close();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void SetStatus(const QString& text);
  /// The user name box when it is empty, otherwise the password box.
  void FocusFirstEmptyBox();
  /// Enter in the user name or password box.
  void SignInFromKeyboard();
  /// Enter in the server box: connects when the Connect button could, or to another address.
  void Server_Entered();
  /// Whether the server box names another address than the one last connected to.
  bool ServerChanged();
  orvane::SessionState& Session() { return m_client.State(); }

  ClientSession& m_client;
  RegistrationOpener m_registrationOpener;

  QComboBox* m_server = nullptr;
  QPushButton* m_connect = nullptr;
  QLineEdit* m_login = nullptr;
  QLineEdit* m_password = nullptr;
  QPushButton* m_start = nullptr;
  QStatusBar* m_statusBar = nullptr;
  QLabel* m_statusPanel = nullptr;
  QFrame* m_ntStatus = nullptr;
  QLabel* m_ntWelcome = nullptr;
};

}  // namespace orvane::client
