#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "client/admin/ChangePwd.h"
#include "client/session/ClientSession.h"
#include "client/session/TestList.h"
#include "core/session/SessionState.h"
#include "core/transport/CommandMessage.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace orvane::client {

class Quiz;

/// The sign-in window "Testing Sign In": the first window and the last. It owns the client's
/// session (the connection, its state, settings and timers), rebuilds the connection when it is
/// lost, runs the login and keeps the other windows. Every window sends through SendData; the
/// application routes every completed message to DispatchCommand.
class SignIn : public QWidget {
  Q_OBJECT

 public:
  /// Opens the registration form with the groups a new user may choose.
  using RegistrationOpener = std::function<void(SignIn& signIn, const std::string& groups)>;

  SignIn(SignInServices services, SignInOptions options, QWidget* parent = nullptr);
  ~SignIn() override;

  /// The start-up steps: command line, settings, showing the window, connecting.
  void Load();

  /// The client's session; what follows reaches it for the windows that hold this one.
  ClientSession& Client() { return m_client; }
  orvane::SessionState& Session() { return m_client.State(); }
  const orvane::SessionState& Session() const { return m_client.State(); }
  Prompter& Prompts() { return m_client.Prompts(); }
  orvane::EventLoop& Loop() { return m_client.Loop(); }
  orvane::ScriptEngine& Engine() { return m_client.Engine(); }
  const OsIdentity& Identity() const { return m_client.Identity(); }
  std::filesystem::path PictureFolder() const { return m_client.PictureFolder(); }
  const std::string& KeyCode() const { return m_client.KeyCode(); }
  std::string SendData(const std::string& request, const std::string& arguements,
                       const std::string& tData) {
    return m_client.SendData(request, arguements, tData);
  }
  bool CancelTransmission() { return m_client.CancelTransmission(); }
  QString GetSetting(const QString& sName, const QString& sDefault = {}) const {
    return m_client.GetSetting(sName, sDefault);
  }
  void SetSetting(const QString& sName, const QString& sValue) {
    m_client.SetSetting(sName, sValue);
  }
  bool HasPermission(int perm) const { return m_client.HasPermission(perm); }
  void EndProgram() { m_client.EndProgram(); }
  void EndProgramWhenDelivered(const std::function<bool()>& replyCame) {
    m_client.EndProgramWhenDelivered(replyCame);
  }

  void ConnectToServer();
  void Logout();

  /// Replies of the login exchange, run by the dispatcher.
  void ApplyServerSettings(const std::string& parameter);
  void Start_Click();
  void LoginSucceeded(const std::string& parameter, const std::string& data);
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

  /// Refills the test list window, loading it; acts only while it counts as open.
  void FillTestList(const std::string& data);
  TestList* TestListWindow() const { return m_testList; }
  /// The test list window, loaded (not shown) when it is not open.
  TestList& LoadTestList();
  /// The test list window is closing and must not be used again.
  void TestListClosed(const TestList* window);
  /// Shows the password window, creating it when it is not open.
  void ShowChangePassword();
  ChangePwd* ChangePwdWindow() const { return m_changePwd; }
  /// The password window is closing and must not be used again.
  void ChangePwdClosed(const ChangePwd* window);

  /// Loads a new test window for a test that arrived; one still open is closed first.
  Quiz& LoadQuiz();
  /// The open test window, or null.
  Quiz* QuizWindow() const;
  /// The test window is closing and must not be used again.
  void QuizClosed(const Quiz* window);

  /// The reply to the keep-alive arrived.
  void NoopAnswered() { m_client.NoopAnswered(); }
  /// Enables or disables the "&Login" button.
  void EnableStart(bool enabled);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Net_Close();
  void Net_Error();
  void SetStatus(const QString& text);

  ClientSession m_client;
  RegistrationOpener m_registrationOpener;
  QPointer<TestList> m_testList;
  QPointer<ChangePwd> m_changePwd;
  QPointer<Quiz> m_quiz;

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
