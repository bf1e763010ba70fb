/*
 * Runs the sign-in window: it builds its controls, connects to the server named in the combo box,
 * keeps the link alive with a keep-alive timer and retries it with a reconnect timer. The network
 * callbacks set in the constructor pass each completed message to DispatchCommand, which calls
 * back into the login-reply methods here. SendData is the one send path: it marks the session as
 * waiting and restarts the keep-alive interval. The test list, password and test windows are held
 * through QPointers and cleared by their Closed callbacks. Settings are read per user or per
 * machine, and a default is used only when the stored value is empty.
 */
#include "client/session/SignIn.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "client/admin/ChangePwd.h"
#include "client/platform/ApplicationInfo.h"
#include "client/platform/OsIdentity.h"
#include "client/platform/Prompter.h"
#include "client/platform/SettingsStore.h"
#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/quiz/PictureCache.h"
#include "client/quiz/Quiz.h"
#include "client/session/DispatchCommand.h"
#include "client/session/TestList.h"
#include "core/session/CommandLine.h"
#include "core/session/LoginReply.h"
#include "core/session/Permissions.h"
#include "core/session/ServerAddress.h"
#include "core/quiz/RandomSource.h"
#include "core/script/ScriptEngine.h"
#include "core/session/ServerSettings.h"
#include "core/util/EventLoop.h"
#include "core/util/TempFiles.h"
#include "core/transport/Commands.h"

namespace orvane::client {

SignIn::SignIn(SignInServices services, SignInOptions options, QWidget* parent)
    : QWidget(parent, kFixedWindowFlags),
      m_services(services),
      m_options(std::move(options)),
      m_engine(std::make_unique<orvane::ScriptEngine>(services.eventLoop, orvane::MakeClockRandom())),
      m_net("c", this),
      m_noopTimer(this),
      m_reconnectTimer(this) {
  setObjectName("SignIn");
  setWindowTitle("Testing Sign In");
  BuildControls();

  m_net.setObjectName("Net");
  m_net.MessageComplete = [this](const orvane::CommandMessage& message) {
    Net_DataComplete(message);
  };
  m_net.MessageStatus = [this](const std::string& requestCC, std::int32_t received,
                               std::int32_t total) { Net_DataStatus(requestCC, received, total); };
  m_net.PeerClosed = [this] { Net_Close(); };
  m_net.SocketError = [this] { Net_Error(); };

  m_noopTimer.setObjectName("NOOPTimer");
  // Any send restarts this timer, so a keep-alive goes out only after a full interval without
  // other traffic.
  m_noopTimer.setInterval(m_options.noopIntervalMs);
  connect(&m_noopTimer, &QTimer::timeout, this, &SignIn::NOOPTimer_Timer);
  m_reconnectTimer.setObjectName("ReconnectTimer");
  m_reconnectTimer.setInterval(m_options.reconnectIntervalMs);
  // Each retry reconnects to whatever the server box holds at that moment.
  connect(&m_reconnectTimer, &QTimer::timeout, this, &SignIn::ConnectToServer);
}

SignIn::~SignIn() {
  // The other windows refer to this one; they go first, without their closing steps.
  delete m_quiz.data();
  delete m_changePwd.data();
  delete m_testList.data();
}

void SignIn::BuildControls() {
  auto* grid = new QGridLayout;
  m_server = new QComboBox;
  m_server->setObjectName("Server");
  m_server->setEditable(true);
  m_server->setEditText("(Server)");
  m_server->setMinimumWidth(200);
  // The filter reconnects when focus leaves the box with a changed address.
  m_server->installEventFilter(this);
  m_connect = new QPushButton("&Connect");
  m_connect->setObjectName("Connect");
  m_login = new QLineEdit("(Login)");
  m_login->setObjectName("Login");
  m_password = new QLineEdit("(Password)");
  m_password->setObjectName("Password");
  m_password->setEchoMode(QLineEdit::Password);
  m_start = new QPushButton("&Login");
  m_start->setObjectName("Start");

  grid->addWidget(new QLabel("Server:"), 0, 0);
  grid->addWidget(m_server, 0, 1);
  grid->addWidget(m_connect, 0, 2);
  grid->addWidget(new QLabel("Username:"), 1, 0);
  grid->addWidget(m_login, 1, 1, 1, 2);
  grid->addWidget(new QLabel("Password:"), 2, 0);
  grid->addWidget(m_password, 2, 1, 1, 2);
  grid->addWidget(m_start, 3, 2);

  // The identity sign-in frame lies over the input rows while it is shown.
  m_ntStatus = new QFrame;
  m_ntStatus->setObjectName("NTStatus");
  m_ntStatus->setFrameShape(QFrame::StyledPanel);
  m_ntStatus->setAutoFillBackground(true);
  auto* ntLayout = new QVBoxLayout(m_ntStatus);
  m_ntWelcome = new QLabel("(NTWelcome)");
  m_ntWelcome->setObjectName("NTWelcome");
  m_ntWelcome->setTextFormat(Qt::PlainText);
  ntLayout->addWidget(m_ntWelcome);
  ntLayout->addWidget(new QLabel("Please Wait... Searching for Testing Server..."));
  // Spans rows 0 to 2 and all three columns, so the frame covers the inputs but leaves the Login
  // button row free.
  grid->addWidget(m_ntStatus, 0, 0, 3, 3);
  m_ntStatus->hide();

  m_statusBar = new QStatusBar;
  m_statusBar->setObjectName("SB");
  m_statusBar->setSizeGripEnabled(false);
  m_statusPanel = new QLabel;
  m_statusPanel->setObjectName("SBPanel1");
  m_statusBar->addWidget(m_statusPanel, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_statusBar);
  // The window takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_connect, &QPushButton::clicked, this, &SignIn::ConnectToServer);
  connect(m_start, &QPushButton::clicked, this, &SignIn::Start_Click);
}

void SignIn::Load() {
  // A non-empty AutoLoadTest makes a successful login ask for that test directly instead of
  // showing the list.
  const orvane::LaunchRequest launch = orvane::ReadCommandLine(m_options.commandLine);
  m_session.TestOpen = false;
  m_session.AutoLoadedTest = launch.AutoLoadedTest;
  m_session.AutoLoadTest = launch.AutoLoadTest;

  // Writing the values creates the key when it is missing.
  SetSetting2("Version", QString::fromStdString(ProgramVersion()));
  SetSetting2("InstDir", QCoreApplication::applicationDirPath());
  // The computer name is later prefixed to every login request.
  m_session.NTCompName = m_services.identity.GetNTComputerName();

  show();
  m_session.LoginSuccess = false;
  m_login->clear();
  m_password->clear();
  // "localhost" is used only when no server is stored for the machine.
  m_server->setEditText(GetSetting2("LastServer", "localhost"));
  m_login->setText(GetSetting("LastUser"));
  // Connecting comes after show, so the window is visible while the connect wait runs.
  ConnectToServer();
}

std::string SignIn::SendData(const std::string& request, const std::string& arguements,
                             const std::string& tData) {
  // Without a connection nothing is sent and the empty string comes back; CancelTransmission reads
  // that as failure.
  if (!m_net.IsConnected()) return {};
  const auto packet = m_net.NetDat().SendData(request, arguements, tData);
  m_session.WaitingForResponse = true;
  m_noopTimer.start();
  // The packet's id, or empty when NetDat produced no packet.
  return packet ? packet->PacketID() : std::string();
}

bool SignIn::CancelTransmission() {
  return !SendData(orvane::kCancelDataCommand, orvane::kGetImageCommand, "").empty();
}

QString SignIn::GetSetting(const QString& sName, const QString& sDefault) const {
  const QString value = m_services.settings.ReadUser(sName);
  // The default replaces only an empty value; with an empty default the stored value comes back as
  // is. Example: stored "" with default "x" gives "x".
  return value.isEmpty() && !sDefault.isEmpty() ? sDefault : value;
}

void SignIn::SetSetting(const QString& sName, const QString& sValue) {
  m_services.settings.WriteUser(sName, sValue);
}

QString SignIn::GetSetting2(const QString& sName, const QString& sDefault) const {
  const QString value = m_services.settings.ReadMachine(sName);
  return value.isEmpty() && !sDefault.isEmpty() ? sDefault : value;
}

void SignIn::SetSetting2(const QString& sName, const QString& sValue) {
  m_services.settings.WriteMachine(sName, sValue);
}

bool SignIn::HasPermission(int perm) const {
  return orvane::HasPermission(m_session.UserPermissions, perm);
}

void SignIn::ConnectToServer() {
  // The wait below handles timer ticks and clicks; a second connect started from one of them
  // would tear down the socket this one is waiting on.
  if (m_connecting) return;
  m_connecting = true;
  m_start->setEnabled(false);
  m_connect->setEnabled(false);
  // Any earlier link is dropped before the new attempt.
  m_net.Close();
  const QString serverText = m_server->currentText();
  const orvane::ServerAddress address = orvane::ParseServerAddress(ToWire(serverText));
  m_net.ConnectTo(FromWire(address.host), address.port);
  // Events keep running until the socket leaves Connecting; m_connecting blocks any connect
  // started from inside that wait.
  m_services.eventLoop.RunUntil(
      [this] { return m_net.LinkState() != SocketLink::State::Connecting; });
  m_connecting = false;
  if (!m_net.IsConnected()) {
    // The socket's error, delivered next, reports "Not Connected!" and starts the retries.
    m_connect->setEnabled(true);
    return;
  }
  // Retries stop once a connection holds.
  m_reconnectTimer.stop();
  // A keep-alive left unanswered by the previous connection says nothing about this one; kept,
  // it would drop the new connection at its first tick.
  m_session.WaitForNoop = false;
  // The init request's InitEcho reply applies the server settings and may start the identity
  // sign-in.
  SendData(orvane::kInitCommand, "", "");
  // The server is remembered only after a successful connect.
  SetSetting2("LastServer", serverText);
  SetStatus("Connected!");
  m_start->setEnabled(true);
  m_noopTimer.start();
  // eventFilter compares the box text against this, so leaving focus on the same address does not
  // reconnect.
  m_session.LastConnectedAddress = ToWire(serverText);
}

void SignIn::NOOPTimer_Timer() {
  if (m_session.WaitForNoop) {
    // The last keep-alive went unanswered: the connection is taken for lost.
    m_net.Close();
    // Runs the loss steps: open windows closed, status set, retries started, keep-alive stopped.
    Net_Close();
    m_session.WaitingForResponse = false;
    m_noopTimer.stop();
    m_reconnectTimer.start();
    m_session.WaitForNoop = false;
    return;
  }
  // Each tick sends a keep-alive and marks it pending; if no reply clears the mark by the next
  // tick, that tick drops the connection.
  SendData(orvane::kNoopCommand, "", "");
  m_session.WaitForNoop = true;
}

void SignIn::NoopAnswered() {
  m_session.WaitForNoop = false;
  // A late answer after the connection is gone must not start the keep-alive again.
  if (m_noopTimer.isActive()) m_noopTimer.start();
}

void SignIn::Net_Close() {
  // The loss prompt appears only when a window besides sign-in was open.
  bool windowWasOpen = m_session.TestOpen;
  if (m_session.TestOpen && m_quiz) m_quiz->close();
  if (m_session.TestSelectOpen && m_testList) {
    m_testList->close();
    windowWasOpen = true;
  }
  if (m_session.ChangePwdOpen && m_changePwd) {
    m_changePwd->close();
    windowWasOpen = true;
  }
  if (windowWasOpen) m_services.prompter.Inform("Connection to test server has been lost!");
  // Identity mode is reset; the next InitEcho decides it again.
  m_session.UseNTAuth = false;
  m_session.NTUser.clear();
  m_ntStatus->hide();
  SetStatus("Not Connected!");
  m_start->setEnabled(false);
  m_reconnectTimer.start();
  m_noopTimer.stop();
  m_session.WaitingForResponse = false;
  m_connect->setEnabled(true);
  // Logout in identity mode sets ExitApp, so the server closing afterwards ends the program
  // instead of showing sign-in.
  if (m_session.ExitApp) {
    EndProgram();
    return;
  }
  show();
}

void SignIn::Net_Error() {
  m_start->setEnabled(false);
  SetStatus("Not Connected!");
  m_reconnectTimer.start();
  m_session.WaitingForResponse = false;
  m_net.Close();
  // After closing the socket, an error takes the same loss path as a peer close.
  Net_Close();
}

void SignIn::Net_DataComplete(const orvane::CommandMessage& message) {
  DispatchCommand(*this, message);
  m_session.ReceivingData = false;
}

void SignIn::Net_DataStatus(const std::string& requestCC, std::int32_t bytesReceived,
                            std::int32_t bytesTotal) {
  if (requestCC == orvane::kImageDataCommand && bytesTotal > 0) {
    // The product is computed in 64 bits, since 30,000,000 bytes × 100 would exceed a 32-bit int;
    // 1500 of 3000 gives 50. A zero total is skipped to avoid dividing by zero.
    m_session.PercentReceived = static_cast<std::int16_t>(
        static_cast<std::int64_t>(bytesReceived) * 100 / static_cast<std::int64_t>(bytesTotal));
  }
  m_session.ReceivingData = true;
}

void SignIn::Logout() {
  // Cleared so the next login shows the test list instead of loading a test.
  m_session.AutoLoadTest.clear();
  SendData(orvane::kLogOutCommand, m_session.FullUsername, "");
  m_session.LoginSuccess = false;
  // In identity mode the program ends when the server closes the connection.
  if (m_session.UseNTAuth) m_session.ExitApp = true;
  m_start->setEnabled(true);
}

void SignIn::EndProgram() {
  // A supplied endProgram replaces the process exit.
  if (m_options.endProgram) {
    m_options.endProgram();
    return;
  }
  // Settings are written as they change, so nothing is lost by ending here; the pictures of
  // this run are not left behind.
  orvane::DeleteTempFiles();
  std::fflush(nullptr);
  // _Exit runs no destructors or atexit handlers, so buffered C output is flushed just before.
  std::_Exit(0);
}

void SignIn::EndProgramWhenDelivered(const std::function<bool()>& replyCame) {
  // The server handles a connection's requests in the order they came, so the answer to a
  // keep-alive sent now shows that everything before it (a withdrawal after the score) is done.
  SendData(orvane::kNoopCommand, "", "");
  // NoopAnswered clears this when the keep-alive's reply arrives.
  m_session.WaitForNoop = true;
  bool timedOut = false;
  orvane::EventLoop& loop = m_services.eventLoop;
  const orvane::EventLoop::TimerId timer =
      loop.StartTimer(m_options.deliveryWaitMs, [&timedOut] { timedOut = true; });
  // The wait ends on timeout, on a lost link, or once the caller's reply came, the keep-alive was
  // answered and every byte was written.
  loop.RunUntil([&] {
    return timedOut || !m_net.IsConnected() ||
           (replyCame() && !m_session.WaitForNoop && m_net.AllWritten());
  });
  loop.StopTimer(timer);
  // The program ends whichever condition ended the wait.
  EndProgram();
}

void SignIn::ApplyServerSettings(const std::string& parameter) {
  m_session.ServerSetting = orvane::ParseServerSettings(parameter);
  // Without the identity request, identity mode is cleared and the frame hidden.
  if (!orvane::IdentitySignInRequested(m_session.ServerSetting)) {
    m_session.UseNTAuth = false;
    m_session.NTUser.clear();
    m_ntStatus->hide();
    return;
  }
  m_session.UseNTAuth = true;
  // The system user name becomes the login with an empty password, and the login is sent at once.
  m_session.NTUser = m_services.identity.GetNTUserName();
  m_ntWelcome->setText("Welcome " + FromWire(m_session.NTUser));
  m_ntStatus->show();
  m_ntStatus->raise();
  m_login->setText(FromWire(m_session.NTUser));
  m_password->clear();
  Start_Click();
}

void SignIn::Start_Click() {
  // The argument is the computer name, "/", then the login, e.g. "PC1/alice"; the password travels
  // as data.
  SendData(orvane::kLoginCommand, m_session.NTCompName + "/" + ToWire(m_login->text()),
           ToWire(m_password->text()));
  m_start->setEnabled(false);
}

void SignIn::LoginSucceeded(const std::string& parameter, const std::string& data) {
  m_session.LoginSuccess = true;
  // FullUsername keeps the typed text; Username is the one the server returned.
  m_session.FullUsername = ToWire(m_login->text());
  orvane::LoginReply reply = orvane::ReadLoginReply(parameter);
  m_session.UserGroup = std::move(reply.UserGroup);
  m_session.Username = std::move(reply.Username);
  m_session.UserPermissions = std::move(reply.UserPermissions);
  // With a test to auto-load, the test is requested directly; the list is not filled and the
  // sign-in window is not hidden here.
  if (!m_session.AutoLoadTest.empty()) {
    SendData(orvane::kGetTestCommand, m_session.AutoLoadTest, "");
    return;
  }
  // Set before FillTestList, which acts only while this flag is set.
  m_session.TestSelectOpen = true;
  FillTestList(data);
  LoginResponseReceived();
}

void SignIn::LoginFailed(const std::string& reason) {
  m_services.prompter.Inform("Login Failed! " + FromWire(reason));
  m_session.LoginSuccess = false;
  LoginResponseReceived();
}

void SignIn::InitFailed(const std::string& reason) {
  m_services.prompter.Inform("Init Failed! " + FromWire(reason));
  m_session.LoginSuccess = false;
  // A failed init ends the program.
  EndProgram();
}

void SignIn::RegistrationRequired(const std::string& groups) {
  const PromptAnswer answer = m_services.prompter.AskYesNo(
      "The username does not exist, however this server allows registration. Would you like "
      "to register?",
      "Username Registration");
  if (answer == PromptAnswer::Yes) {
    OpenRegistrationForm(groups);
  } else {
    m_start->setEnabled(true);
  }
}

void SignIn::OpenRegistrationForm(const std::string& gData) {
  if (m_registrationOpener) {
    m_registrationOpener(*this, gData);
    return;
  }
  // Without the form there is nothing to wait for; the user may log in again.
  m_start->setEnabled(true);
}

void SignIn::RegistrationSucceeded(const std::string& userName) {
  m_login->setText(FromWire(userName));
  m_services.prompter.Inform("User has successfully been registered", "Registration Success",
                             PromptIcon::Information);
  // Logs in at once with the registered name and whatever password is in the box.
  Start_Click();
}

void SignIn::LoginResponseReceived() {
  if (m_session.LoginSuccess) {
    SetSetting("LastUser", m_login->text());
    hide();
    if (m_session.AutoLoadTest.empty()) LoadTestList().show();
    return;
  }
  // In identity mode a failed login closes the window, and closeEvent quits the application.
  if (m_session.UseNTAuth) {
    close();
    return;
  }
  m_start->setEnabled(true);
}

void SignIn::FillTestList(const std::string& data) {
  if (!m_session.TestSelectOpen) return;
  LoadTestList().FillTestList(data);
}

TestList& SignIn::LoadTestList() {
  if (!m_testList) m_testList = new TestList(*this);
  return *m_testList;
}

Quiz& SignIn::LoadQuiz() {
  // The old window runs its closing steps before it is replaced; QuizClosed clears the pointer
  // only for the current window, so the old window closing does not clear the new one.
  if (m_quiz) m_quiz->close();
  m_quiz = new Quiz(*this);
  return *m_quiz;
}

Quiz* SignIn::QuizWindow() const {
  return m_quiz;
}

void SignIn::QuizClosed(const Quiz* window) {
  // A late close from a window already replaced leaves the current pointer untouched.
  if (m_quiz == window) m_quiz = nullptr;
}

std::filesystem::path SignIn::PictureFolder() const {
  // A configured picture folder overrides the cache folder.
  return m_options.pictureFolder.empty() ? PictureCacheFolder() : m_options.pictureFolder;
}

void SignIn::TestListClosed(const TestList* window) {
  if (m_testList == window) m_testList = nullptr;
}

void SignIn::ShowChangePassword() {
  if (!m_changePwd) m_changePwd = new ChangePwd(*this);
  m_changePwd->show();
  m_changePwd->raise();
}

void SignIn::ChangePwdClosed(const ChangePwd* window) {
  if (m_changePwd == window) m_changePwd = nullptr;
}

void SignIn::EnableStart(bool enabled) {
  m_start->setEnabled(enabled);
}

void SignIn::SetStatus(const QString& text) {
  m_statusPanel->setText(text);
}

void SignIn::closeEvent(QCloseEvent* event) {
  // Closing the sign-in window drops the link, removes this run's temporary files and quits the
  // event loop.
  m_net.Close();
  orvane::DeleteTempFiles();
  event->accept();
  QCoreApplication::quit();
}

bool SignIn::eventFilter(QObject* watched, QEvent* event) {
  // Reconnects only when focus leaves the server box and its text differs from the last address
  // that connected.
  if (watched == m_server && event->type() == QEvent::FocusOut &&
      ToWire(m_server->currentText()) != m_session.LastConnectedAddress) {
    ConnectToServer();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane::client
