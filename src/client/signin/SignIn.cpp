#include "client/signin/SignIn.h"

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

#include "client/platform/ApplicationInfo.h"
#include "client/platform/OsIdentity.h"
#include "client/platform/Prompter.h"
#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "core/session/CommandLine.h"
#include "core/session/LoginReply.h"
#include "core/session/ServerSettings.h"
#include "core/transport/Commands.h"
#include "core/util/TempFiles.h"

namespace orvane::client {

SignIn::SignIn(ClientSession& session, QWidget* parent)
    : QWidget(parent, kFixedWindowFlags), m_client(session) {
  setObjectName("SignIn");
  setWindowTitle("Testing Sign In");
  BuildControls();
}

namespace {

// The server box is wide enough for a host name and port without scrolling.
constexpr int kServerColumns = 28;

/// A caption for a box, read by screen readers as the box's label.
QLabel* LabelFor(const QString& caption, QWidget* box) {
  auto* label = new QLabel(caption);
  label->setBuddy(box);
  return label;
}

void Describe(QWidget* control, const QString& name, const QString& description) {
  control->setAccessibleName(name);
  control->setAccessibleDescription(description);
}

}  // namespace

void SignIn::BuildControls() {
  auto* grid = new QGridLayout;
  m_server = new QComboBox;
  m_server->setObjectName("Server");
  m_server->setEditable(true);
  // Enter connects; it does not collect addresses in the list.
  m_server->setInsertPolicy(QComboBox::NoInsert);
  m_server->setEditText("(Server)");
  m_server->setMinimumWidth(m_server->fontMetrics().averageCharWidth() * kServerColumns);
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
  // Enter on a focused button presses it, as Space does.
  m_connect->setAutoDefault(true);
  m_start->setAutoDefault(true);

  Describe(m_server, "Server", "The testing server: a host name or address, optionally :port");
  Describe(m_connect, "Connect", "Connects to the server again");
  Describe(m_login, "Username", "Your user name");
  Describe(m_password, "Password", "Your password; Enter signs in");
  Describe(m_start, "Login", "Signs in with the user name and password");

  grid->addWidget(LabelFor("Server:", m_server), 0, 0);
  grid->addWidget(m_server, 0, 1);
  grid->addWidget(m_connect, 0, 2);
  grid->addWidget(LabelFor("Username:", m_login), 1, 0);
  grid->addWidget(m_login, 1, 1, 1, 2);
  grid->addWidget(LabelFor("Password:", m_password), 2, 0);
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
  Describe(m_ntStatus, "Signing in", "Signing in under your workstation identity");
  Describe(m_ntWelcome, "Welcome", "The workstation user being signed in");
  grid->addWidget(m_ntStatus, 0, 0, 3, 3);
  m_ntStatus->hide();

  m_statusBar = new QStatusBar;
  m_statusBar->setObjectName("SB");
  m_statusBar->setSizeGripEnabled(false);
  m_statusPanel = new QLabel;
  m_statusPanel->setObjectName("SBPanel1");
  Describe(m_statusPanel, "Connection", "Whether the testing server is connected");
  m_statusBar->addWidget(m_statusPanel, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(m_statusBar);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_connect, &QPushButton::clicked, this, &SignIn::ConnectToServer);
  connect(m_start, &QPushButton::clicked, this, &SignIn::Start_Click);
  connect(m_server->lineEdit(), &QLineEdit::returnPressed, this, &SignIn::Server_Entered);
  connect(m_login, &QLineEdit::returnPressed, this, &SignIn::SignInFromKeyboard);
  connect(m_password, &QLineEdit::returnPressed, this, &SignIn::SignInFromKeyboard);
  // The order is set once the controls belong to this window.
  setTabOrder(m_server, m_connect);
  setTabOrder(m_connect, m_login);
  setTabOrder(m_login, m_password);
  setTabOrder(m_password, m_start);
}

void SignIn::Load() {
  const orvane::LaunchRequest launch = orvane::ReadCommandLine(m_client.Options().commandLine);
  Session().AutoLoadedTest = launch.AutoLoadedTest;
  Session().AutoLoadTest = launch.AutoLoadTest;

  // Writing the values creates the key when it is missing.
  m_client.SetSetting2("Version", QString::fromStdString(ProgramVersion()));
  m_client.SetSetting2("InstDir", QCoreApplication::applicationDirPath());
  Session().NTCompName = m_client.Identity().GetNTComputerName();

  show();
  Session().LoginSuccess = false;
  m_login->clear();
  m_password->clear();
  m_server->setEditText(m_client.GetSetting2("LastServer", "localhost"));
  m_login->setText(m_client.GetSetting("LastUser"));
  FocusFirstEmptyBox();
  ConnectToServer();
}

void SignIn::FocusFirstEmptyBox() {
  (m_login->text().isEmpty() ? m_login : m_password)->setFocus();
}

void SignIn::SignInFromKeyboard() {
  // Enter does what the button would do, and only when the button could be pressed: not while
  // disconnected or while a login is on its way.
  if (m_start->isEnabled()) m_start->click();
}

void SignIn::Server_Entered() {
  if (m_connect->isEnabled() || ServerChanged()) ConnectToServer();
}

bool SignIn::ServerChanged() {
  return ToWire(m_server->currentText()) != Session().LastConnectedAddress;
}

void SignIn::ConnectToServer() {
  // The wait for the connection handles timer ticks and clicks; a second connect started from
  // one of them would tear down the socket the first is waiting on.
  if (m_client.Connecting()) return;
  m_start->setEnabled(false);
  m_connect->setEnabled(false);
  if (!m_client.Connect(m_server->currentText())) {
    // The socket's error, delivered next, reports "Not Connected!" and starts the retries.
    m_connect->setEnabled(true);
    return;
  }
  SetStatus("Connected!");
  m_start->setEnabled(true);
}

void SignIn::Net_Close() {
  // The next person at the workstation must not find the last one's password.
  m_password->clear();
  Session().UseNTAuth = false;
  Session().NTUser.clear();
  m_ntStatus->hide();
  SetStatus("Not Connected!");
  m_start->setEnabled(false);
  m_client.ConnectionGone();
  m_connect->setEnabled(true);
  if (Session().ExitApp) {
    m_client.EndProgram();
    return;
  }
  show();
}

void SignIn::Net_Error() {
  m_start->setEnabled(false);
  SetStatus("Not Connected!");
}

void SignIn::Logout() {
  Session().AutoLoadTest.clear();
  m_client.SendData(orvane::kLogOutCommand, Session().FullUsername, "");
  Session().LoginSuccess = false;
  // In identity mode the program ends when the server closes the connection.
  if (Session().UseNTAuth) Session().ExitApp = true;
  // The next student at the workstation must not find this one's password.
  m_password->clear();
  m_start->setEnabled(true);
  FocusFirstEmptyBox();
}

void SignIn::ApplyServerSettings(const std::string& parameter) {
  Session().ServerSetting = orvane::ParseServerSettings(parameter);
  if (!orvane::IdentitySignInRequested(Session().ServerSetting)) {
    Session().UseNTAuth = false;
    Session().NTUser.clear();
    m_ntStatus->hide();
    return;
  }
  Session().UseNTAuth = true;
  Session().NTUser = m_client.Identity().GetNTUserName();
  m_ntWelcome->setText("Welcome " + FromWire(Session().NTUser));
  m_ntStatus->show();
  m_ntStatus->raise();
  m_login->setText(FromWire(Session().NTUser));
  m_password->clear();
  Start_Click();
}

void SignIn::Start_Click() {
  m_client.SendData(orvane::kLoginCommand, Session().NTCompName + "/" + ToWire(m_login->text()),
                    ToWire(m_password->text()));
  m_start->setEnabled(false);
}

bool SignIn::LoginSucceeded(const std::string& parameter) {
  Session().LoginSuccess = true;
  Session().FullUsername = ToWire(m_login->text());
  orvane::LoginReply reply = orvane::ReadLoginReply(parameter);
  Session().UserGroup = std::move(reply.UserGroup);
  Session().Username = std::move(reply.Username);
  Session().UserPermissions = std::move(reply.UserPermissions);
  if (!Session().AutoLoadTest.empty()) {
    m_client.SendData(orvane::kGetTestCommand, Session().AutoLoadTest, "");
    return false;
  }
  return true;
}

void SignIn::LoginFailed(const std::string& reason) {
  m_client.Prompts().Inform("Login Failed! " + FromWire(reason));
  Session().LoginSuccess = false;
  LoginResponseReceived();
}

void SignIn::InitFailed(const std::string& reason) {
  m_client.Prompts().Inform("Init Failed! " + FromWire(reason));
  Session().LoginSuccess = false;
  m_client.EndProgram();
}

void SignIn::RegistrationRequired(const std::string& groups) {
  const PromptAnswer answer = m_client.Prompts().AskYesNo(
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
  m_client.Prompts().Inform("User has successfully been registered", "Registration Success",
                            PromptIcon::Information);
  Start_Click();
}

void SignIn::LoginResponseReceived() {
  if (Session().LoginSuccess) {
    m_client.SetSetting("LastUser", m_login->text());
    hide();
    return;
  }
  if (Session().UseNTAuth) {
    close();
    return;
  }
  m_start->setEnabled(true);
}

QString SignIn::TypedUserName() const {
  return m_login->text();
}

QString SignIn::TypedPassword() const {
  return m_password->text();
}

void SignIn::SetTypedLogin(const QString& userName, const QString& password) {
  m_login->setText(userName);
  m_password->setText(password);
}

void SignIn::EnableStart(bool enabled) {
  m_start->setEnabled(enabled);
}

void SignIn::SetStatus(const QString& text) {
  m_statusPanel->setText(text);
}

void SignIn::closeEvent(QCloseEvent* event) {
  m_client.Close();
  orvane::DeleteTempFiles();
  event->accept();
  QCoreApplication::quit();
}

bool SignIn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_server && event->type() == QEvent::FocusOut && ServerChanged()) {
    ConnectToServer();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane::client
