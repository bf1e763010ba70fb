#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/admin/ChangePwd.h"
#include "client/platform/SocketLink.h"
#include "client/session/TestList.h"
#include "core/session/SessionState.h"
#include "core/transport/CommandMessage.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace orvane {
class EventLoop;
class ScriptEngine;
}

namespace orvane::client {

class OsIdentity;
class Prompter;
class Quiz;
class SettingsStore;

/// The platform pieces the sign-in window works with.
struct SignInServices {
  SettingsStore& settings;
  const OsIdentity& identity;
  Prompter& prompter;
  orvane::EventLoop& eventLoop;
};

/// What the program decides about the sign-in window at start.
struct SignInOptions {
  /// The command line after the program's name, its words joined by single spaces.
  std::string commandLine;
  /// The keep-alive goes out after this long without any other outgoing message.
  int noopIntervalMs = 30000;
  /// A lost connection is retried this often.
  int reconnectIntervalMs = 5000;
  /// Ends the program at once, without the shut-down steps.
  std::function<void()> endProgram;
  /// How long an ending after a submitted score waits for the server's confirmation.
  int deliveryWaitMs = 10000;
  /// Where question pictures are cached; empty for the installation's picture cache.
  std::filesystem::path pictureFolder;
};

/// The sign-in window "Testing Sign In": the first window and the last. It owns the connection,
/// the session's state and settings, keeps the connection alive, rebuilds it when it is lost,
/// and runs the login. Every window sends through SendData; every completed message goes to
/// DispatchCommand.
class SignIn : public QWidget {
  Q_OBJECT

 public:
  /// Opens the registration form with the groups a new user may choose.
  using RegistrationOpener = std::function<void(SignIn& signIn, const std::string& groups)>;

  SignIn(SignInServices services, SignInOptions options, QWidget* parent = nullptr);
  ~SignIn() override;

  /// The start-up steps: command line, settings, showing the window, connecting.
  void Load();

  orvane::SessionState& Session() { return m_session; }
  const orvane::SessionState& Session() const { return m_session; }
  Prompter& Prompts() { return m_services.prompter; }
  orvane::EventLoop& Loop() { return m_services.eventLoop; }
  /// The one script engine of the run; the open test window is its host.
  orvane::ScriptEngine& Engine() { return *m_engine; }
  const OsIdentity& Identity() const { return m_services.identity; }
  /// The folder question pictures are cached in.
  std::filesystem::path PictureFolder() const;
  /// The prefix of the packet identifiers of the client's own messages.
  const std::string& KeyCode() const { return m_net.NetDat().KeyCode(); }

  /// Hands a command message to the transport while connected; otherwise nothing at all
  /// happens. Returns the packet identifier, or an empty text when nothing was sent.
  std::string SendData(const std::string& request, const std::string& arguements,
                       const std::string& tData);
  /// Asks the server to stop sending an image; false when there is no connection to ask on.
  bool CancelTransmission();

  /// The user setting; sDefault when it is empty or missing and sDefault is not empty.
  QString GetSetting(const QString& sName, const QString& sDefault = {}) const;
  void SetSetting(const QString& sName, const QString& sValue);
  /// The same for the machine settings.
  QString GetSetting2(const QString& sName, const QString& sDefault = {}) const;
  void SetSetting2(const QString& sName, const QString& sValue);

  /// Whether flag perm (from 0) of the signed-in user's permissions is set.
  bool HasPermission(int perm) const;

  void ConnectToServer();
  void Logout();
  /// Ends the program at once, without the shut-down steps.
  void EndProgram();
  /// Ends the program once what was sent has reached the server: every frame written and, when
  /// the predicate names one, the awaited reply come. The wait is bounded, and a lost connection
  /// ends it at once.
  void EndProgramWhenDelivered(const std::function<bool()>& replyCame);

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
  void NoopAnswered();
  /// Enables or disables the "&Login" button.
  void EnableStart(bool enabled);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void NOOPTimer_Timer();
  void Net_Close();
  void Net_Error();
  void Net_DataComplete(const orvane::CommandMessage& message);
  void Net_DataStatus(const std::string& requestCC, std::int32_t bytesReceived,
                      std::int32_t bytesTotal);
  void SetStatus(const QString& text);

  SignInServices m_services;
  SignInOptions m_options;
  orvane::SessionState m_session;
  std::unique_ptr<orvane::ScriptEngine> m_engine;
  SocketLink m_net;
  QTimer m_noopTimer;
  QTimer m_reconnectTimer;
  bool m_connecting = false;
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
